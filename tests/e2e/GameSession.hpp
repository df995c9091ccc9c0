#pragma once

// An interactive run of the real `spotdiff` executable: commands go to its standard input one at a
// time and the JSON lines it prints are read back as they come, so a test can look at the screen
// (a dump) before it decides where to touch. GameRun.hpp runs whole scripts at once; this is for the
// places where the next command depends on what the game shows.

#include <rapidjson/document.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {

class GameSession {
public:
    using Object = std::unique_ptr<rapidjson::Document>;

    // Starts `binary` headless on standard input with `args` after the script options; its standard
    // error goes to `stderrPath`.
    GameSession(const std::string& binary, const std::vector<std::string>& args, const std::string& stderrPath)
        : m_stderrPath(stderrPath) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (err >= 0) {
                ::dup2(err, 2);
            }
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<std::string> all = {binary, "--headless", "--script", "-"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            std::_Exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        std::signal(SIGPIPE, SIG_IGN);
    }

    ~GameSession() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            finish();
        }
        closeFds();
    }

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool started() const { return m_pid > 0; }

    // Every object read, before it is returned or dropped (errors, logs, host calls ...).
    void observe(std::function<void(const rapidjson::Document&)> observer) { m_observer = std::move(observer); }

    // Writes one command line; false once the game no longer reads.
    bool send(const std::string& command) {
        if (m_in < 0) {
            return false;
        }
        std::string line = command;
        if (line.empty() || line.back() != '\n') {
            line += '\n';
        }
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(m_in, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads objects until one holds `key` (or "error": a failed command answers with that instead)
    // and returns it; null at the end of the output or when nothing arrives within `timeoutSeconds`
    // of real time.
    Object readUntil(const char* key, int timeoutSeconds = 120) {
        while (true) {
            std::string line;
            if (!readLine(line, timeoutSeconds)) {
                return nullptr;
            }
            auto doc = std::make_unique<rapidjson::Document>();
            doc->Parse(line.c_str());
            if (doc->HasParseError() || !doc->IsObject()) {
                continue;
            }
            if (doc->HasMember("error") && (*doc)["error"].IsString()) {
                m_errors.emplace_back((*doc)["error"].GetString());
            }
            if (m_observer) {
                m_observer(*doc);
            }
            if (doc->HasMember(key) || doc->HasMember("error")) {
                return doc;
            }
        }
    }

    // A command followed by the reply that holds `key`.
    Object ask(const std::string& command, const char* key) {
        if (!send(command)) {
            return nullptr;
        }
        return readUntil(key);
    }

    // Closes the game's input and waits for it to end; the exit status, or 128 + signal.
    int finish() {
        if (m_pid <= 0) {
            return -1;
        }
        if (!m_reaped) {
            if (m_in >= 0) {
                ::close(m_in);
                m_in = -1;
            }
            std::string rest;
            while (readLine(rest, 120)) {
            }
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_reaped = true;
        }
        return m_status;
    }

    // True once the process has ended by itself (for example through the exit dialog); then
    // exitStatus() holds how.
    bool ended() {
        if (m_reaped) {
            return true;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_reaped = true;
        }
        return m_reaped;
    }
    int exitStatus() const { return m_status; }

    const std::vector<std::string>& errors() const { return m_errors; }

    std::string stderrText() const {
        std::ifstream in(m_stderrPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    bool readLine(std::string& line, int timeoutSeconds) {
        line.clear();
        while (true) {
            if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
                line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return true;
            }
            if (m_out < 0) {
                return false;
            }
            pollfd p{m_out, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutSeconds * 1000);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return false;
            }
            char chunk[65536];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ::close(m_out);
                m_out = -1;
                return false;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void closeFds() {
        if (m_in >= 0) {
            ::close(m_in);
            m_in = -1;
        }
        if (m_out >= 0) {
            ::close(m_out);
            m_out = -1;
        }
    }

    std::string m_stderrPath;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_reaped = false;
    int m_status = -1;
    std::string m_buffer;
    std::vector<std::string> m_errors;
    std::function<void(const rapidjson::Document&)> m_observer;
};

} // namespace e2e
