/*
 * Starts one private PostgreSQL server for the whole test process and hands out fresh databases on
 * it. The first call to Shared runs Start, which finds the binaries, makes a temporary folder,
 * runs initdb and then pg_ctl through RunTool. Later calls get the same server, or the same
 * failure text, without another attempt. CreateDatabase needs a started server, since its URL
 * points at the socket in that folder. The destructor goes through Stop, which halts the server
 * before deleting the folder.
 */
#include "PostgresServer.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <stdexcept>
#include <vector>

namespace DiboRecordsTest {

namespace {

constexpr const char* PORT = "5432";  // only names the socket file in our own folder

// Runs a PostgreSQL tool, as "nobody" when we are root; returns its exit status.
int RunTool(const std::vector<std::string>& args, const std::string& dir) {
  pid_t child = fork();
  if (child == 0) {
    // The group must change first: after setuid the process no longer has the right to call
    // setgid.
    if (geteuid() == 0) {
      passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
        _exit(126);
      }
    }
    // The inherited working folder may be closed to "nobody", so the tool runs inside the server's
    // own folder.
    if (chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // execv does no PATH search, so args[0] has to be a full path. stderr is left alone, which
    // keeps the tool's error messages visible.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FindBinaries() {
  if (const char* bin = std::getenv("DIBO_TEST_PG_BIN"); bin && *bin) {
    return bin;
  }
  std::string best;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty loop instead of an exception, and
  // Start then reports the empty result.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    std::string bin = entry.path().string() + "/bin";
    if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/pg_ctl") && bin > best) {
      best = bin;
    }
  }
  return best;
}

}  // namespace

PostgresServer* PostgresServer::Shared(std::string* whyNot) {
  // Declared before the server so that it already exists when the lambda below stores a message in
  // it.
  static std::string failure;
  static std::unique_ptr<PostgresServer> shared = [] {
    std::unique_ptr<PostgresServer> server(new PostgresServer());
    try {
      server->Start();
    } catch (const std::exception& error) {
      failure = error.what();
      server.reset();
    }
    return server;
  }();
  if (!shared && whyNot) {
    *whyNot = "PostgreSQL could not be started for this test: " + failure;
  }
  return shared.get();
}

void PostgresServer::Start() {
  _bin = FindBinaries();
  if (_bin.empty()) {
    throw std::runtime_error(
        "no initdb/pg_ctl under /usr/lib/postgresql/*/bin "
        "(install the postgresql package)");
  }
  char pattern[] = "/tmp/dibo-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  _dir = pattern;
  // mkdtemp makes the folder for its owner only, so without the chown "nobody" could not enter it.
  if (geteuid() == 0) {
    passwd* nobody = getpwnam("nobody");
    if (!nobody || chown(_dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      throw std::runtime_error("running as root, and cannot hand " + _dir + " to nobody");
    }
  }
  if (RunTool({_bin + "/initdb", "-D", _dir + "/data", "-U", "dibo", "--auth=trust", "-E", "UTF8", "--locale=C", "-N"},
              _dir) != 0) {
    throw std::runtime_error("initdb failed in " + _dir);
  }
  std::string options = "-k " + _dir + " -c listen_addresses='' -p " + PORT + " -c fsync=off -c max_connections=200";
  if (RunTool({_bin + "/pg_ctl", "-D", _dir + "/data", "-l", _dir + "/log", "-w", "-t", "60", "-o", options, "start"},
              _dir) != 0) {
    throw std::runtime_error("pg_ctl start failed; see " + _dir + "/log");
  }
  // Set only after pg_ctl reported success, so Stop never asks it to halt a server that did not
  // start.
  _running = true;
}

void PostgresServer::Stop() {
  if (_running) {
    // An immediate stop skips the orderly shutdown, which costs nothing because the data is
    // deleted next.
    RunTool({_bin + "/pg_ctl", "-D", _dir + "/data", "-w", "-m", "immediate", "stop"}, _dir);
    _running = false;
  }
  if (!_dir.empty()) {
    std::error_code error;
    std::filesystem::remove_all(_dir, error);
  }
}

PostgresServer::~PostgresServer() {
  Stop();
}

std::string PostgresServer::CreateDatabase() {
  std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++_databases);
  std::string base = "postgresql://dibo@/";
  std::string query = "?host=" + _dir + "&port=" + PORT;
  pqxx::connection admin(base + "postgres" + query);
  // CREATE DATABASE is refused inside a transaction block, hence nontransaction. In process 4242
  // the first name is test_4242_1, the next test_4242_2.
  pqxx::nontransaction work(admin);
  work.exec("CREATE DATABASE " + work.quote_name(name));
  return base + name + query;
}

}  // namespace DiboRecordsTest
