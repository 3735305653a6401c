// The goods window at the large scale (50,000 goods, 2,000 categories): opening it (tree and list, first
// paint), a change of the search text, and a click on a category.
#include "bench/benchdb.h"
#include "platform/ui/datagrid.h"
#include "reference/categorytree.h"
#include "reference/spxxsz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// Shows the window as its opener does and lets it paint.
void openWindow(TspxxszForm& form) {
    form.prepare();
    form.show();
    QApplication::processEvents();
}

void closeWindow(TspxxszForm& form) {
    form.reject();
    QApplication::processEvents();
}

void clickAt(QWidget* viewport, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

static void BM_OpenGoodsWindow(benchmark::State& state) {
    bench::openScale("large");
    TspxxszForm form;
    // The first opening after the connection opened decrypts the pages for the first time.
    QElapsedTimer first;
    first.start();
    openWindow(form);
    state.counters["first_ms"] = double(first.elapsed());
    closeWindow(form);
    for (auto _ : state) {
        openWindow(form);
        state.PauseTiming();
        benchmark::DoNotOptimize(kelbDM().ADODS_spxx.recordCount());
        closeWindow(form);
        state.ResumeTiming();
    }
    openWindow(form);
    state.counters["goods"] = kelbDM().ADODS_spxx.recordCount();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
        ++nodes;
    state.counters["nodes"] = nodes;
    closeWindow(form);
}
BENCHMARK(BM_OpenGoodsWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a person types, one key at a time, a name, and a text that matches nothing; each change from the
// text before it.
const QStringList kSearchTexts = {"1", "12", "123", "阿", "阿莫", "zz", ""};

static void BM_GoodsSearchChange(benchmark::State& state) {
    bench::openScale("large");
    TspxxszForm form;
    openWindow(form);
    const int k = int(state.range(0));
    const QString before = kSearchTexts[(k + kSearchTexts.size() - 1) % kSearchTexts.size()];
    for (auto _ : state) {
        state.PauseTiming();
        form.Edit2->setText(before);
        QApplication::processEvents();
        state.ResumeTiming();
        form.Edit2->setText(kSearchTexts[k]);
        QApplication::processEvents();
    }
    state.SetLabel(kSearchTexts[k].isEmpty() ? "(cleared)" : kSearchTexts[k].toStdString());
    state.counters["rows"] = kelbDM().ADODS_spxx.recordCount();
    closeWindow(form);
}
BENCHMARK(BM_GoodsSearchChange)->Unit(benchmark::kMillisecond)->DenseRange(0, 6);

static void BM_CategoryClick(benchmark::State& state) {
    bench::openScale("large");
    TspxxszForm form;
    openWindow(form);
    std::vector<QTreeWidgetItem*> leaves;
    for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent()) leaves.push_back(*it);
    if (leaves.size() > 50) leaves.resize(50);
    for (QTreeWidgetItem* leaf : leaves)
        for (QTreeWidgetItem* p = leaf->parent(); p; p = p->parent())
            p->setExpanded(true);
    if (leaves.empty()) {
        state.SkipWithError("no leaf category");
        return;
    }
    QTreeWidgetItem* root = form.TreeView1->root();
    int i = 0;
    for (auto _ : state) {
        // A leaf (its goods only), then the root (every row again): the two ends of a click.
        QTreeWidgetItem* node = (i++ % 2) ? root : leaves[(i / 2) % leaves.size()];
        form.TreeView1->scrollToItem(node);
        clickAt(form.TreeView1->viewport(), form.TreeView1->visualItemRect(node).center());
        QApplication::processEvents();
    }
    state.counters["leaves"] = double(leaves.size());
    closeWindow(form);
}
BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
