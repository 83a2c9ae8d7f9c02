/*
 * Runs other programs to their end and gathers their output, keeps a PostgreSQL server alive
 * through a script, and reads files whole.
 */
#include "tests/support/programs.h"

#include <fstream>
#include <sstream>

Program::Program(const std::string& program, const Lines& arguments, const Lines& environment) {
    QStringList words;
    for (const auto& argument : arguments) words << QString::fromStdString(argument);
    auto variables = QProcessEnvironment::systemEnvironment();
    for (const auto& variable : environment) {
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c".
        const auto equals = variable.find('=');
        variables.insert(QString::fromStdString(variable.substr(0, equals)),
                         QString::fromStdString(variable.substr(equals + 1)));
    }
    setProcessEnvironment(variables);
    start(QString::fromStdString(program), words);
}

Outcome Program::finish() {
    waitForFinished(-1);
    // A program that never started also reports a normal exit, hence the second condition.
    const bool ended = exitStatus() == NormalExit && error() != FailedToStart;
    return {ended ? exitCode() : -1, readAllStandardOutput().toStdString(), readAllStandardError().toStdString()};
}

PostgresServer::PostgresServer(const Lines& options) : script_(SOURCE_DIR "/scripts/throwaway-postgres", options) {
    // Waits up to two minutes for the script's first line, which names the socket folder. Silence
    // or an early end leaves the name empty.
    script_.waitForReadyRead(120'000);
    socket_folder_ = script_.readLine().trimmed().toStdString();
    if (socket_folder_.empty())
        throw std::runtime_error("No PostgreSQL server: " + script_.readAllStandardError().toStdString());
}

PostgresServer::~PostgresServer() {
    // Must come before `finish`, which waits without limit.
    script_.closeWriteChannel();
    script_.finish();
}

std::string PostgresServer::address(const std::string& database) const {
    // The folder's slashes would not fit the host's usual place in the address, so it is passed as
    // a parameter.
    return "postgresql://tavo@/" + database + "?port=5432&host=" + socket_folder_;
}

void PostgresServer::run(const std::string& statement) const {
    const auto outcome = Program("psql", {"-X", "-c", statement, address("postgres")}).finish();
    if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

std::string contents_of(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty text, just as an empty file does.
    return (std::ostringstream() << std::ifstream(file, std::ios::binary).rdbuf()).str();
}
