/*
 * Steps letter codes around a closed ring of 27 and reads stored names into it; stepping expects a
 * code already in the ring, which is what LetterAt returns.
 */
#include "scenes/EntryNameLetter.h"

namespace Script {

int EntryNameLetter::GetNextValue(int nowValue) {
  if (nowValue == LAST) return BLANK;
  if (nowValue == BLANK) return FIRST;
  return nowValue + 1;
}

int EntryNameLetter::GetPrevValue(int nowValue) {
  if (nowValue == FIRST) return BLANK;
  if (nowValue == BLANK) return LAST;
  return nowValue - 1;
}

int EntryNameLetter::LetterAt(const std::string& name, size_t position) {
  if (position >= name.size()) return FIRST;
  const int c = static_cast<unsigned char>(name[position]);
  if ((c >= FIRST && c <= LAST) || c == BLANK) return c;
  return FIRST;
}

}  // namespace Script
