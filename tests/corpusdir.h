#ifndef ORVELLE_TESTS_CORPUSDIR_H
#define ORVELLE_TESTS_CORPUSDIR_H

// Where the shared feed corpus is: ORVELLE_CORPUS_DIR from the environment, else the build's
// setting of the same name. Tests that read it skip without it, unless ORVELLE_REQUIRE_CORPUS
// is set (as CI does), where a missing corpus is a failure.

#include <QFile>
#include <QString>
#include <QTest>

namespace CorpusDir {

inline QString path()
{
    const QString fromEnvironment = qEnvironmentVariable("ORVELLE_CORPUS_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(ORVELLE_CORPUS_DIR) : fromEnvironment;
}

inline bool present()
{
    return QFile::exists(path() + QStringLiteral("/manifest.tsv"));
}

inline bool required()
{
    return qEnvironmentVariableIntValue("ORVELLE_REQUIRE_CORPUS") != 0;
}

} // namespace CorpusDir

/// Skips the calling test function when there is no corpus; fails it where one is required.
#define ORVELLE_CORPUS_OR_SKIP()                                                                \
    do {                                                                                       \
        if (!CorpusDir::present()) {                                                           \
            if (CorpusDir::required())                                                         \
                QFAIL(qPrintable(QStringLiteral("no feed corpus in %1, and "                   \
                                                "ORVELLE_REQUIRE_CORPUS is set")               \
                                     .arg(CorpusDir::path())));                                \
            QSKIP("no feed corpus; set ORVELLE_CORPUS_DIR");                                   \
        }                                                                                      \
    } while (false)

#endif
