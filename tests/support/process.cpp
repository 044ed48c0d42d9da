/*
 * Runs a child process to its end inside a local event loop, so that other objects of this thread
 * keep working while it waits. The loop ends when the child finishes, crashes or outlasts the
 * guard timer, and the process state then tells which result to give.
 */
#include "support/process.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace TestSupport {

ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QByteArray &input, const QStringList &wrapper)
{
    QProcess process;
    if (wrapper.isEmpty()) {
        process.setProgram(program);
        process.setArguments(arguments);
    } else {
        process.setProgram(wrapper.constFirst());
        // Wrapper { w, x } with program p and arguments { a } runs as w x p a.
        process.setArguments(wrapper.mid(1) + QStringList { program } + arguments);
    }
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A write error is expected when the child stops reading its input early; only a crash or
    // a failed start ends the wait early.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || e == QProcess::Crashed)
            loop.quit();
    });
    process.start();
    ProcessRun result;
    if (!process.waitForStarted()) {
        result.err = "test: cannot start " + process.program().toLocal8Bit() + ": "
            + process.errorString().toLocal8Bit();
        return result;
    }
    if (!input.isEmpty())
        process.write(input);
    // Takes effect once the pending input is written; without it a child reading to end of file
    // would wait until the guard fires.
    process.closeWriteChannel();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    // A child may already have ended, and a quit() sent before exec() is lost, so the loop would
    // then wait the full minute.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the guard fired; status stays -1 and the output is dropped.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        result.err = "test: " + process.program().toLocal8Bit() + " did not finish";
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace TestSupport
