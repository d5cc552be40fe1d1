#pragma once
#include <stdexcept>
#include <string>

namespace Script {

// The ring of entry name letters shared by the settings display and the tutorial:
// "A", "B", ..., "Z", "_", then "A" again. Letters are held as character codes while edited.
struct EntryNameLetter {
  static constexpr int FIRST = 'A';
  static constexpr int LAST = 'Z';
  static constexpr int BLANK = '_';

  // Forwards in the ring: "Z" -> "_", "_" -> "A".
  static int GetNextValue(int nowValue);
  // Backwards in the ring: "A" -> "_", "_" -> "Z".
  static int GetPrevValue(int nowValue);
  static std::string ToText(int value) { return std::string(1, static_cast<char>(value)); }
  // A stored name as four letter codes; anything but "A".."Z" and "_" reads as "A", so a damaged
  // store never puts a letter outside the ring.
  static int LetterAt(const std::string& name, size_t position);
  // One of the four per-position fields (letters or their labels) a name editor keeps.
  template <class T>
  static T& Pick(int position, T& first, T& second, T& third, T& fourth) {
    switch (position) {
      case 0:
        return first;
      case 1:
        return second;
      case 2:
        return third;
      case 3:
        return fourth;
    }
    throw std::out_of_range("position");
  }
};

}  // namespace Script
