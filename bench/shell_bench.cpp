// Start-up, sign-in and the expiry list at the large scale (500,000 batch rows).
#include "app/program/mainform.h"
#include "app/program/startup.h"
#include "app/shell/expirylist.h"
#include "app/shell/login.h"
#include "app/shell/openers.h"
#include "bench/benchdb.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace kelb;

namespace {
// A program after start-up, ready to sign in.
std::unique_ptr<Program> startedProgram() {
    auto program = std::make_unique<Program>(*qApp);
    program->start();
    return program;
}
} // namespace

static void BM_BuildExpiryList(benchmark::State& state) {
    bench::openScale(bench::mainScale());
    int rows = 0;
    for (auto _ : state) rows = BuildExpiryList(30);
    state.counters["listed"] = rows;
}
BENCHMARK(BM_BuildExpiryList)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the program's start to the login form on screen: splash, connection, forms, input method.
static void BM_StartToLoginWindow(benchmark::State& state) {
    bench::openScale(bench::mainScale());
    for (auto _ : state) {
        Program program(*qApp);
        if (!program.start()) state.SkipWithError("start-up failed");
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.login()->isVisible());
        state.PauseTiming();
        program.login()->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// "用户登录" to the main window on screen, the expiry list built.
static void BM_SignInToMainWindow(benchmark::State& state) {
    bench::openScale(bench::mainScale());
    for (auto _ : state) {
        state.PauseTiming();
        auto program = startedProgram();
        TLoginForm* login = program->login();
        login->Edit1->setText(QStringLiteral("bench"));
        state.ResumeTiming();
        login->BitBtn1->click();
        QApplication::processEvents();
        if (!program->mainWindow()->isVisible()) state.SkipWithError("not signed in");
        state.PauseTiming();
        state.counters["listed"] = login->lastExpiryRows();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SignInToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_PasswordCheck(benchmark::State& state) {
    bench::openScale(bench::mainScale());
    for (auto _ : state) benchmark::DoNotOptimize(checkOperator(QStringLiteral("超级用户"), QStringLiteral("bench"), false));
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ShowMainWindow(benchmark::State& state) {
    bench::openScale(bench::mainScale());
    for (auto _ : state) {
        state.PauseTiming();
        auto program = startedProgram();
        state.ResumeTiming();
        program->mainWindow()->showMainWindow();
        QApplication::processEvents();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the side-bar item "药品信息设置" to the goods window painted, in a signed-in program, and the
// process's memory: after sign-in (the expiry list built) and its peak with the goods window open. For the
// program's own figure run it alone (--benchmark_filter=GoodsWindowFromMenu): the benchmarks before it
// leave their own memory behind.
static void BM_GoodsWindowFromMenu(benchmark::State& state) {
    TkelbDMForm& generated = bench::openScale(bench::mainScale());
    generated.closeDatabase(); // only the program's own connection is open while measuring
    malloc_trim(0);
    bench::resetPeakMemory();
    auto program = startedProgram();
    TLoginForm* login = program->login();
    login->Edit1->setText(QStringLiteral("bench"));
    login->BitBtn1->click();
    QApplication::processEvents();
    if (!program->mainWindow()->isVisible()) state.SkipWithError("not signed in");
    state.counters["signed_in_MiB"] = bench::currentMemoryMiB();
    const openers::Opener open = openers::find(QStringLiteral("药品信息设置"));
    QElapsedTimer clock;
    double shownMs = 0;
    ui::setModalHandler([&](QDialog& dialog) {
        QApplication::processEvents();
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        state.counters["open_MiB"] = bench::currentMemoryMiB();
        state.counters["peak_MiB"] = bench::peakMemoryMiB();
        dialog.reject();
    });
    std::vector<double> times;
    for (auto _ : state) {
        clock.start();
        open();
        times.push_back(shownMs);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    ui::setModalHandler({});
    if (!times.empty()) {
        state.counters["first_ms"] = times.front();
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
    }
    program.reset();
    generated.openDatabase();
}
BENCHMARK(BM_GoodsWindowFromMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
