#pragma once
// Runs the real biblegames binary as a child process with pipes on its standard input, output and
// error, for tests that drive it interactively (`--script -`), kill it, and restart it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test {

class Process {
public:
    // Starts BG_BINARY (or the program $BIBLEGAMES_TEST_BINARY names, to try another build) with args; `env` entries are "NAME=value" added to the environment;
    // `shellPrefix` (e.g. "ulimit -f 64;") runs in a shell before the binary.
    Process(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& shellPrefix = "") {
        int in[2], out[2], err[2];
        if (pipe(in) || pipe(out) || pipe(err)) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
            signal(SIGXFSZ, SIG_IGN);
            const char* other = std::getenv("BIBLEGAMES_TEST_BINARY");
            std::string cmd = shellPrefix + " exec '" + std::string(other && *other ? other : BG_BINARY) + "'";
            for (auto& a : args) cmd += " '" + a + "'";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~Process() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) close(fd);
    }

    void write(const std::string& text) {
        std::size_t off = 0;
        while (off < text.size()) {
            ssize_t n = ::write(in_, text.data() + off, text.size() - off);
            if (n <= 0) return;
            off += std::size_t(n);
        }
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // Reads one line of standard output (false at the end or after `seconds`).
    bool readLine(std::string& line, double seconds = 30) { return readFrom(out_, outBuf_, line, seconds); }
    bool readErrLine(std::string& line, double seconds = 30) { return readFrom(err_, errBuf_, line, seconds); }
    // Reads standard output up to a line equal to `marker`; returns what came before it.
    std::string readUntil(const std::string& marker, double seconds = 30) {
        std::string all, l;
        while (readLine(l, seconds)) {
            if (l == marker) break;
            all += l + "\n";
        }
        return all;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    static bool readFrom(int fd, std::string& buf, std::string& line, double seconds) {
        for (;;) {
            auto nl = buf.find('\n');
            if (nl != std::string::npos) {
                line = buf.substr(0, nl);
                buf.erase(0, nl + 1);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, int(seconds * 1000)) <= 0) return false;
            char tmp[65536];
            ssize_t n = ::read(fd, tmp, sizeof tmp);
            if (n <= 0) return false;
            buf.append(tmp, std::size_t(n));
        }
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool reaped_ = false;
    std::string outBuf_, errBuf_;
};

}  // namespace test
