#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace DiboRecordsTest {

// A real dibo-records process. Start() waits for its "listening on URL" line.
class RecordsProcess {
 public:
  struct Outcome {
    int exitCode = -1;  // -1 when killed by a signal
    std::string out;
    std::string err;
  };

  RecordsProcess() = default;
  ~RecordsProcess();
  RecordsProcess(const RecordsProcess&) = delete;
  RecordsProcess& operator=(const RecordsProcess&) = delete;

  // Starts the service with these flags and extra environment (values replace the
  // current ones; an empty value removes the variable). Returns false on failure.
  bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

  const std::string& url() const { return _url; }  // "http://127.0.0.1:PORT/"
  const std::string& host() const { return _host; }
  int port() const { return _port; }
  const std::string& err() const { return _errText; }

  // Sends the signal (SIGTERM by default) and waits; returns the exit code (-1 when it
  // died of a signal or hung).
  int Terminate(int timeoutSeconds = 20, int signal = 15);
  void Kill();

  // Runs the program to its end (for --help and bad flags).
  static Outcome Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});

 private:
  int Wait(int timeoutSeconds);

  pid_t _pid = -1;
  std::string _url;
  std::string _host;
  int _port = 0;
  std::string _errFile;
  std::string _errText;
};

// Minimal HTTP over a TCP socket, for requests a well-behaved client would not send.
int RawHttpStatus(const std::string& host, int port, const std::string& request, std::string* response = nullptr);

}  // namespace DiboRecordsTest
