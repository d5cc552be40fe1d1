/*
 * Runs the dibo-records executable as a child process and talks to it over plain sockets. Start
 * launches a long-lived service, reads its address from stdout and keeps the pid, which Terminate
 * and Kill later use to stop and reap it. Run handles a program that should end by itself and
 * shares only Spawn and ReadFile with that path. The service's stderr goes to a temporary file,
 * and its text is copied into _errText when Start has read the address and again once the process
 * is reaped.
 */
#include "RecordsProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace DiboRecordsTest {

namespace {

// Merges the changes over the current environment. With A=1 and B=2 inherited, the changes {A: "",
// C: "3"} give B=2 and C=3.
std::vector<std::string> MakeEnvironment(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
      all[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  for (const auto& [name, value] : changes) {
    if (value.empty()) {
      all.erase(name);
    } else {
      all[name] = value;
    }
  }
  std::vector<std::string> list;
  for (const auto& [name, value] : all) {
    list.push_back(name + "=" + value);
  }
  return list;
}

// Forks the service with stdout and stderr on the given descriptors.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int outFd, int errFd) {
  // All strings and pointer arrays are built before fork, so the child only makes plain system
  // calls. Neither vector may grow once the pointers are taken, as that could leave them dangling.
  std::vector<std::string> environment = MakeEnvironment(env);
  std::vector<std::string> argvText = {DIBO_RECORDS_EXE};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, STDIN_FILENO);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RecordsProcess::~RecordsProcess() {
  Kill();
  if (!_errFile.empty()) {
    unlink(_errFile.c_str());
  }
}

bool RecordsProcess::Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  int out[2];
  if (pipe(out) != 0) {
    return false;
  }
  char errPattern[] = "/tmp/dibo-records-err-XXXXXX";
  int errFd = mkstemp(errPattern);
  _errFile = errPattern;
  _pid = Spawn(args, env, out[1], errFd);
  // The parent must drop its copy of the write end: otherwise read would never see end of file
  // when the service exits early, and the loop would run its full 20 s.
  close(out[1]);
  close(errFd);

  // The first stdout line names the address; give up after 20 s.
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    // The 100 ms poll keeps the deadline checked while the service is silent. The line may arrive
    // in pieces, so they are appended until a line break shows up.
    pollfd poller{out[0], POLLIN, 0};
    if (poll(&poller, 1, 100) > 0) {
      char buffer[256];
      ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      line.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(out[0]);
  _errText = ReadFile(_errFile);
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0 || line.find('\n') == std::string::npos) {
    Kill();
    _errText = ReadFile(_errFile);
    return false;
  }
  _url = line.substr(prefix.size(), line.find('\n') - prefix.size());
  std::size_t hostStart = _url.find("://") + 3;
  std::size_t colon = _url.rfind(':');
  _host = _url.substr(hostStart, colon - hostStart);
  _port = std::atoi(_url.c_str() + colon + 1);
  return true;
}

// Polls without blocking until the process ends or time runs out. Both a death by signal and a
// timeout return -1; only after a timeout is _pid still set, which is how Terminate tells them
// apart.
int RecordsProcess::Wait(int timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == _pid) {
      _pid = -1;
      _errText = ReadFile(_errFile);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

int RecordsProcess::Terminate(int timeoutSeconds, int signal) {
  if (_pid <= 0) {
    return -1;
  }
  kill(_pid, signal);
  int code = Wait(timeoutSeconds);
  if (_pid > 0) {
    Kill();  // hung: counted as a failure by the caller
  }
  return code;
}

void RecordsProcess::Kill() {
  if (_pid > 0) {
    // SIGKILL cannot be caught, so the blocking waitpid that follows does return. Clearing _pid
    // afterwards makes a second Kill, such as the destructor's, do nothing and keeps a reused pid
    // from being signalled.
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    _errText = ReadFile(_errFile);
  }
}

RecordsProcess::Outcome RecordsProcess::Run(const std::vector<std::string>& args,
                                            const std::map<std::string, std::string>& env) {
  char outPattern[] = "/tmp/dibo-records-out-XXXXXX";
  char errPattern[] = "/tmp/dibo-records-err-XXXXXX";
  // Files rather than pipes: a pipe that nobody reads while waiting would fill up and block a
  // program with much output.
  int outFd = mkstemp(outPattern);
  int errFd = mkstemp(errPattern);
  pid_t pid = Spawn(args, env, outFd, errFd);
  close(outFd);
  close(errFd);
  Outcome outcome;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);  // a flag that should have stopped it started a server
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A program killed at the deadline counts as signalled, so it gives -1 here.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadFile(outPattern);
  outcome.err = ReadFile(errPattern);
  unlink(outPattern);
  unlink(errPattern);
  return outcome;
}

int RawHttpStatus(const std::string& host, int port, const std::string& request, std::string* response) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    // send may take only part of the request, so the loop continues from the first unsent byte.
    // MSG_NOSIGNAL turns a connection closed by the server into an error instead of a SIGPIPE that
    // would end the test process. After such an error the answer is still read, as the server may
    // have replied before closing.
    ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  // Read until the server closes or goes quiet for 2 s after the headers.
  std::string text;
  for (;;) {
    pollfd poller{fd, POLLIN, 0};
    // The 2 s limit applies to each wait, also before the headers have arrived.
    if (poll(&poller, 1, 2000) <= 0) {
      break;
    }
    char buffer[4096];
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    std::size_t headersEnd = text.find("\r\n\r\n");
    if (headersEnd != std::string::npos) {
      std::size_t lengthAt = text.find("Content-Length: ");
      if (lengthAt != std::string::npos && lengthAt < headersEnd) {
        // 16 is the length of "Content-Length: ". With the headers ending at 80 and a length of
        // 13, the answer is complete at 80 + 4 + 13 = 97 bytes, the 4 being the blank line. This
        // ends the read at once on a connection that the server keeps open.
        std::size_t length = std::strtoul(text.c_str() + lengthAt + 16, nullptr, 10);
        if (text.size() >= headersEnd + 4 + length) {
          break;
        }
      }
    }
  }
  close(fd);
  if (response) {
    *response = text;
  }
  // "HTTP/1.1 200" is 12 characters long and its status begins at offset 9, so anything shorter
  // holds no full status code.
  if (text.rfind("HTTP/1.", 0) != 0 || text.size() < 12) {
    return -1;
  }
  return std::atoi(text.c_str() + 9);
}

}  // namespace DiboRecordsTest
