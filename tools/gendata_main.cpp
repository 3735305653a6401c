// kelb-gendata: fills the database of the program's folder (KELB_HOME) with synthetic data for benchmarks.
// Usage: kelb-gendata small|tenth|large|documents|documents-tenth|outpatient
#include "platform/core/installation.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "tools/gendata.h"

#include <QCoreApplication>
#include <cstdio>

// An unknown scale name is refused before the lock or the database is touched. Exit codes are 0
// for a filled database, 1 when the lock is held elsewhere or a DbError is caught, and 2 for the
// unknown name.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("small");
    kelb::gen::Scale scale = kelb::gen::Scale::small();
    if (which == "large")
        scale = kelb::gen::Scale::large();
    else if (which == "tenth")
        scale = kelb::gen::Scale::tenth();
    else if (which == "documents")
        scale = kelb::gen::Scale::largeWithDocuments();
    else if (which == "documents-tenth")
        scale = kelb::gen::Scale::documentsTenth();
    else if (which == "outpatient")
        scale = kelb::gen::Scale::outpatient();
    else if (which != "small") {
        std::fprintf(stderr, "usage: kelb-gendata small|tenth|large|documents|documents-tenth|outpatient\n");
        return 2;
    }
    // Not into an installation a program is running on.
    kelb::InstanceLock lock;
    // The lock object lives until main returns, so it spans the whole fill.
    if (lock.tryLock() == kelb::InstanceLock::Result::HeldElsewhere) {
        std::fprintf(stderr, "kelb-gendata: %s\n", kelb::alreadyRunningText().toLocal8Bit().constData());
        return 1;
    }
    try {
        const auto settings = kelb::InstallationSettings::load(kelb::paths::installationFile());
        kelb::db::Connection conn;
        // The settings are loaded first because the database is opened with the key they hold.
        conn.open(kelb::paths::databaseFile(), settings.databaseKey);
        // The seed is left at its default of 1, so runs on the same day at the same scale draw the
        // same values.
        kelb::gen::fill(conn, scale);
    } catch (const kelb::db::DbError& e) {
        std::fprintf(stderr, "kelb-gendata: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("filled %s\n", kelb::paths::databaseFile().toLocal8Bit().constData());
    return 0;
}
