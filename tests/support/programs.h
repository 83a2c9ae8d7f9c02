#pragma once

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
