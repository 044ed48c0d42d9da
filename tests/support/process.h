#ifndef ORVELLE_TESTS_SUPPORT_PROCESS_H
#define ORVELLE_TESTS_SUPPORT_PROCESS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

/// How a child process ended and what it printed.
struct ProcessRun
{
    int status = -1; ///< the exit code; -1 when it crashed, did not start or did not finish
    QByteArray out;
    QByteArray err; ///< also says why when the process did not start or did not finish
};

/// Runs \a program with \a arguments, \a input on its stdin (closed after it), under
/// \a wrapper (a program and its arguments, such as setpriv) when that is not empty. The
/// caller's event loop keeps running meanwhile, so servers in the test process answer the
/// child. A child still running after a minute is killed: a hang guard, not a time limit.
ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QByteArray &input = QByteArray(),
                      const QStringList &wrapper = QStringList());

} // namespace TestSupport

#endif
