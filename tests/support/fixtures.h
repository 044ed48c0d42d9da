#ifndef ORVELLE_TESTS_SUPPORT_FIXTURES_H
#define ORVELLE_TESTS_SUPPORT_FIXTURES_H

#include <QByteArray>
#include <QList>
#include <QString>

namespace TestSupport {

/// The bytes of the file at \a path; a null array when it cannot be read, so that a missing
/// fixture is told apart from an empty one.
QByteArray readFile(const QString &path);

/// The bytes of data/\a name beside the source file of the caller (each test folder keeps its
/// fixtures in data/). The default argument is filled in where the call is written.
QByteArray readTestData(const QString &name, const char *sourceFile = __builtin_FILE());

/// One fixture of the suite: its path, and its name as "folder/file".
struct Fixture
{
    QString path;
    QString name;
};

/// Which files of the data folders everyFixture() gives.
enum class FixtureScope {
    DataFolders, ///< tests/*/data alone
    WithSubfolders, ///< their subfolders too (the recovery cases)
};

/// Every fixture of every test folder (tests/*/data, expected dumps left out), by folder and
/// name ("folder/file", "folder/sub/file"); found from the source file of the caller, which
/// stands in one of those folders.
QList<Fixture> everyFixture(FixtureScope scope = FixtureScope::DataFolders,
                            const char *sourceFile = __builtin_FILE());

} // namespace TestSupport

#endif
