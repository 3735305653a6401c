#include "bench/benchdb.h"

#include "platform/core/paths.h"
#include "schema/newdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace kelb::bench {

TkelbDMForm& openScale(const QString& name) {
    static std::unique_ptr<TkelbDMForm> dm;
    static QString openName;
    if (dm && openName == name) {
        // A program made and destroyed since (the start-up benchmarks) took the data module's place.
        setKelbDM(dm.get());
        return *dm;
    }
    QString root = qEnvironmentVariable("KELB_BENCH_DIR");
    if (root.isEmpty()) root = QStringLiteral("/tmp/kelb-bench");
    const QString folder = root + "/" + name;
    qputenv("KELB_HOME", folder.toLocal8Bit());
    if (!QFile::exists(folder + "/data/kelb.vqd.ready")) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        schema::createInstallation(folder, QStringLiteral("bench"));
        std::fprintf(stderr, "generating the %s database in %s ...\n", qPrintable(name), qPrintable(folder));
        dm = std::make_unique<TkelbDMForm>();
        dm->openDatabase();
        gen::fill(dm->mainADOC, name == "documents"    ? gen::Scale::largeWithDocuments()
                                : name == "tenth"      ? gen::Scale::tenth()
                                : name == "outpatient" ? gen::Scale::outpatient()
                                                       : gen::Scale::large());
        QFile ready(folder + "/data/kelb.vqd.ready");
        ready.open(QIODevice::WriteOnly);
    } else {
        dm = std::make_unique<TkelbDMForm>();
        dm->openDatabase();
    }
    setKelbDM(dm.get());
    openName = name;
    return *dm;
}

namespace {
double statusMiB(const QByteArray& key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
} // namespace

QString mainScale() {
    const QString name = qEnvironmentVariable("KELB_BENCH_SCALE");
    return name.isEmpty() ? QStringLiteral("large") : name;
}

double peakMemoryMiB() {
    return statusMiB("VmHWM:");
}
double currentMemoryMiB() {
    return statusMiB("VmRSS:");
}

bool resetPeakMemory() {
    QFile f("/proc/self/clear_refs");
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write("5") == 1;
}

int runBenchmarks(int argc, char** argv, App app) {
    std::unique_ptr<QCoreApplication> application;
    if (app == App::Widgets) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kelb::bench
