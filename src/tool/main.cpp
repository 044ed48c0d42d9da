#include "multirun.h"
#include "options.h"
#include "streamrun.h"
#include "toolrun.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Keep stderr to the tool's own one-line messages: the library's parse warnings would only
// repeat what the exit message says.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "orvelle: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessageHandler);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orvelle"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));

    Orvelle::Tool::setRawArguments(argc, argv);
    const Orvelle::Tool::Options options = Orvelle::Tool::parseOptions(app.arguments());
    switch (options.action) {
    case Orvelle::Tool::Options::Help:
        std::fputs(options.helpText.toLocal8Bit().constData(), stdout);
        return Orvelle::Tool::ExitSuccess;
    case Orvelle::Tool::Options::Version:
        std::printf("orvelle %s\n", ORVELLE_VERSION);
        return Orvelle::Tool::ExitSuccess;
    case Orvelle::Tool::Options::UsageError:
        std::fprintf(
            stderr, "orvelle: %s; try 'orvelle --help'\n", options.error.toLocal8Bit().constData());
        return Orvelle::Tool::ExitUsage;
    case Orvelle::Tool::Options::Run:
        break;
    }

    int status;
    if (options.streams()) {
        Orvelle::Tool::StreamRun run(options);
        QTimer::singleShot(0, &run, &Orvelle::Tool::StreamRun::start);
        status = app.exec();
    } else if (!options.sources.isEmpty()) {
        Orvelle::Tool::MultiRun run(options);
        QTimer::singleShot(0, &run, &Orvelle::Tool::MultiRun::start);
        status = app.exec();
    } else {
        Orvelle::Tool::ToolRun run(options);
        QTimer::singleShot(0, &run, &Orvelle::Tool::ToolRun::start);
        status = app.exec();
    } // feeds and retrievers go before the application object
    return status;
}
