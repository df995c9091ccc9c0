/*
 * Opens a path, checks type and size on the open descriptor, then reads exactly that many bytes.
 * They gather in a local string that reaches `out` only once complete, so each failure leaves
 * `out` empty.
 */
#include "rules/BoundedFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spotdiff::rules {

namespace {

// Owns the descriptor so that each return path closes it. Copying is deleted because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool BoundedFile::read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& fault,
                       Links links) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (links == Links::Refuse) {
        flags |= O_NOFOLLOW;
    }
    const Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        // With O_NOFOLLOW, open reports a final symbolic link as ELOOP. When links are followed,
        // ELOOP means a loop or too many links, so the general message is used.
        fault = errno == ELOOP && links == Links::Refuse
                    ? path + " is a link; only regular files are read"
                    : "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = path + " is not a regular file";
        return false;
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    // A file of exactly maxBytes is accepted. The check precedes the allocation below, which the
    // cap therefore bounds.
    if (size > maxBytes) {
        fault = path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed";
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    // read may deliver less than asked, so `got` advances until the string is full. An empty file
    // skips the loop and succeeds with empty `out`.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means end of file before the expected size.
        if (n <= 0) {
            fault =
                "cannot read " + path + (n < 0 ? std::string(": ") + std::strerror(errno) : ": it shrank");
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    // A file that grew while it was read is read as it was when opened, never past the cap.
    out = std::move(bytes);
    return true;
}

} // namespace spotdiff::rules
