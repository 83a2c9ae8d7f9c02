#pragma once

#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

struct Outcome {
    int exit_code;
    std::string out;
    std::string err;
};

/// A program that has been started. One that crashes or is killed ends with -1.
class Program : public QProcess {
public:
    /// `environment` adds variables, each as "NAME=value".
    Program(const std::string& program, const Lines& arguments, const Lines& environment = {});
    Outcome finish();
};

inline const std::string tavo_admin = BUILD_DIR "/bin/tavo-admin";

inline Outcome admin(const Lines& arguments, const Lines& environment = {}) {
    return Program(tavo_admin, arguments, environment).finish();
}

/// tavo-admin as a clerk runs it, to whom a file's permissions apply. Root keeps its own files, which a checkout only
/// it may enter holds, but loses the rights by which it passes over every file's permissions.
inline Outcome admin_as_clerk(const Lines& arguments) {
    Lines words{"--bounding-set=-dac_override,-dac_read_search,-fowner", "--", tavo_admin};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return geteuid() == 0 ? Program("setpriv", words).finish() : admin(arguments);
}

/// A throw-away server, which is gone once this is destroyed.
class PostgresServer {
public:
    explicit PostgresServer(const Lines& options = {"-F"});
    ~PostgresServer();

    std::string address(const std::string& database) const;
    /// Throws when the server refuses the statement.
    void run(const std::string& statement) const;

private:
    Program script_;
    std::string socket_folder_;
};

std::string contents_of(const std::filesystem::path& file);
