// Runs Debian's openssl command-line tool, the independent reference that the cipher
// tests hold ours against. Standard input, output and error go through files in a
// temporary folder, so binary data passes unchanged and no pipe can fill up.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/file_test_support.h"

namespace online::testing {

struct ToolRun {
  int exitCode = -1;  // -1 when the tool could not be started or did not exit normally
  std::string out;
  std::string err;
};

/// `openssl args...` with `input` on its standard input.
inline ToolRun RunOpenssl(const std::vector<std::string>& args, const std::string& input = "") {
  engine::testing::TempDir dir;
  const std::string in = (dir / "in").string(), out = (dir / "out").string(),
                    err = (dir / "err").string();
  engine::testing::WriteText(dir / "in", input);
  std::vector<std::string> words = {"openssl"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  ToolRun run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fdIn = ::open(in.c_str(), O_RDONLY);
    const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::dup2(fdIn, 0) < 0 || ::dup2(fdOut, 1) < 0 ||
        ::dup2(fdErr, 2) < 0)
      ::_exit(127);
    ::execvp("openssl", argv.data());
    ::_exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = engine::testing::ReadText(dir / "out");
  run.err = engine::testing::ReadText(dir / "err");
  return run;
}

}  // namespace online::testing
