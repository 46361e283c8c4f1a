// SPDX-License-Identifier: GPL-3.0-or-later
#include "PgCluster.h"

#include "CliRun.h"
#include "Files.h"

#include <algorithm>
#include <filesystem>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

// The newest installed server's programs (Debian keeps them per major version).
std::string ServerBin() {
    // Stays empty when no version folder qualifies, which the constructor reports as no server
    // installed.
    std::string best;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception.
    for (const auto& e : stdfs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = e.path().string() + "/bin";
        // A version folder that holds only client programs has no initdb and is passed over.
        if (::access((bin + "/initdb").c_str(), X_OK) == 0 && bin > best)
            best = bin;
    }
    return best;
}

// A port nobody listens on now; the kernel picks it.
int FreePort() {
    // The zeroed sin_port asks the kernel to choose. getsockname then reads the choice back in
    // network byte order, hence ntohs. The answer is 0 when either call fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// The server's programs refuse root: as root they run as nobody.
std::string AsOwner(const std::string& line) {
    // The prefix covers one command only: in a line joined with && just the first part would run
    // as nobody.
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " + line : line;
}

} // namespace

// A step that fails notes its reason in why_ and returns with running_ still false. The object is
// complete even then, so the destructor removes whatever folder was made.
PgCluster::PgCluster(bool tls) {
    bin_ = ServerBin();
    if (bin_.empty()) {
        why_ = "no PostgreSQL server installed (postgresql-15)";
        return;
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char dir[] = "/tmp/listavo-pg-XXXXXX";
    if (!::mkdtemp(dir)) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = dir;
    // mkdtemp makes the folder with mode 0700 for its creator, so as root it must change hands
    // before initdb can write below it as nobody.
    if (::geteuid() == 0 && ::chown(dir, 65534, 65534) != 0) {
        why_ = "cannot hand the cluster's folder to nobody";
        return;
    }
    // Written by the user of the test but read by initdb, perhaps as nobody, hence the open mode.
    const std::string pw = folder_ + "/pw";
    WriteFile(pw, std::string(Password) + "\n");
    ::chmod(pw.c_str(), 0644);
    // Trust on the socket lets Sql() work without a password, while connections over TCP must
    // prove it with SCRAM.
    const CliResult init =
        RunShell(AsOwner(ShellQuote(bin_ + "/initdb") + " -D " + ShellQuote(folder_ + "/data") +
                         " -U listavo --pwfile=" + ShellQuote(pw) +
                         " --auth-local=trust --auth-host=scram-sha-256 -E UTF8"
                         " --locale=C.UTF-8 --no-sync"));
    if (init.code != 0) {
        why_ = "initdb failed: " + init.err;
        return;
    }
    std::string conf = "listen_addresses = '127.0.0.1'\nfsync = off\n"
                       "unix_socket_directories = '" +
                       folder_ + "'\n";
    if (tls) {
        // Not wrapped in AsOwner, so as root the files are handed over afterwards. The server
        // looks for server.key and server.crt in its data folder by default, and refuses a key
        // that others may read.
        const CliResult cert = RunShell(
            "cd " + ShellQuote(folder_ + "/data") +
            " && openssl req -new -x509 -days 2 -nodes -subj /CN=127.0.0.1"
            " -newkey rsa:2048 -keyout server.key -out server.crt 2>/dev/null" +
            (::geteuid() == 0 ? " && chown 65534:65534 server.key server.crt" : std::string()) +
            " && chmod 600 server.key");
        if (cert.code != 0) {
            why_ = "no certificate for TLS: " + cert.err;
            return;
        }
        conf += "ssl = on\n";
    }
    const std::string confPath = folder_ + "/data/postgresql.conf";
    // Appended at the end, because the last entry for a setting wins over those initdb wrote.
    WriteFile(confPath, ReadFile(confPath) + conf);
    port_ = FreePort();
    Start();
    if (running_) {
        try {
            // Connects to the postgres database that initdb makes, as Sql()'s default, listavo, is
            // only created here.
            Sql("CREATE DATABASE listavo", "postgres");
        } catch (const std::exception& e) {
            why_ = e.what();
            running_ = false;
        }
    }
}

PgCluster::~PgCluster() {
    // The server goes first, as pg_ctl finds it through the data folder.
    if (running_)
        Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        stdfs::remove_all(folder_, ec);
    }
}

void PgCluster::Start() {
    // With -w pg_ctl returns once the server takes connections, or gives up after 60 seconds. The
    // port is passed on each start and stays the same, so a URI handed out before a Stop() is good
    // again after the next Start().
    const CliResult r =
        RunShell(AsOwner(ShellQuote(bin_ + "/pg_ctl") + " -D " + ShellQuote(folder_ + "/data") +
                         " -l " + ShellQuote(folder_ + "/log") + " -o " +
                         ShellQuote("-p " + std::to_string(port_)) + " -w -t 60 start"));
    running_ = r.code == 0;
    if (!running_)
        why_ = "the server did not start: " + r.out + r.err + ReadFile(folder_ + "/log");
}

void PgCluster::Stop() {
    // Immediate mode skips the shutdown checkpoint, so the next start goes through crash recovery.
    RunShell(AsOwner(ShellQuote(bin_ + "/pg_ctl") + " -D " + ShellQuote(folder_ + "/data") +
                     " -m immediate -w stop"));
    running_ = false;
}

std::string PgCluster::Uri(const std::string& user, const std::string& database) const {
    return "postgresql://" + user + "@127.0.0.1:" + std::to_string(port_) + "/" + database +
           "?connect_timeout=5";
}

std::string PgCluster::PgPassFile(const std::string& moreUser, const std::string& password) {
    const std::string path = folder_ + "/pgpass";
    // The fields are host, port, database, user and password, and the star matches every database.
    std::string text = "127.0.0.1:" + std::to_string(port_) + ":*:listavo:" + Password + "\n";
    if (!moreUser.empty())
        text += "127.0.0.1:" + std::to_string(port_) + ":*:" + moreUser + ":" + password + "\n";
    // libpq ignores a password file that group or others can access, hence the mode set next.
    WriteFile(path, text);
    ::chmod(path.c_str(), 0600);
    return path;
}

std::string PgCluster::Sql(const std::string& sql, const std::string& database) const {
    // A host that begins with a slash is a socket folder to psql. -X leaves out the user's psqlrc,
    // and -A -t give bare rows: SELECT 1 answers "1" and a newline.
    const CliResult r =
        RunShell(AsOwner("psql -X -q -A -t -v ON_ERROR_STOP=1 -h " + ShellQuote(folder_) + " -p " +
                         std::to_string(port_) + " -U listavo -d " + ShellQuote(database) + " -c " +
                         ShellQuote(sql)));
    if (r.code != 0)
        throw std::runtime_error("psql failed: " + r.err);
    return r.out;
}
