// The goods window at the large scale (50,000 goods, 2,000 categories): opening it (tree and list, first
// paint), a change of the search text, and a click on a category.
#include "bench/benchdb.h"
#include "bench/ratio.h"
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

const QString kGoodsSql = QStringLiteral("select * from [商品信息] order by [商品编号]");

static void BM_OpenGoodsWindow(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    TspxxszForm form;
    // The first opening after the connection opened decrypts the pages for the first time.
    QElapsedTimer first;
    first.start();
    openWindow(form);
    state.counters["first_ms"] = double(first.elapsed());
    closeWindow(form);
    bench::measureRatio(state, dm.mainADOC, {kGoodsSql, {}, [&] { openWindow(form); }, [&] { closeWindow(form); }});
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
// text before it. Beside it the engine's LIKE over the same three columns.
const QStringList kSearchTexts = {"1", "12", "123", "阿", "阿莫", "zz", ""};

static void BM_GoodsSearchChange(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    TspxxszForm form;
    openWindow(form);
    const int k = int(state.range(0));
    const QString text = kSearchTexts[k];
    const QString before = kSearchTexts[(k + kSearchTexts.size() - 1) % kSearchTexts.size()];
    const QString like = QStringLiteral("select * from [商品信息] where [商品编号] like :p or [商品名称] like :p or "
                                        "[简拼] like :p order by [商品编号]");
    int rows = 0;
    bench::measureRatio(state, dm.mainADOC,
                        {text.isEmpty() ? kGoodsSql : like,
                         text.isEmpty() ? db::Params{} : db::Params{{"p", "%" + text + "%"}},
                         [&] {
                             form.Edit2->setText(text);
                             QApplication::processEvents();
                             rows = kelbDM().ADODS_spxx.recordCount();
                         },
                         [&] {
                             form.Edit2->setText(before);
                             QApplication::processEvents();
                         }});
    state.counters["rows"] = rows;
    closeWindow(form);
}
BENCHMARK(BM_GoodsSearchChange)->Unit(benchmark::kMillisecond)->DenseRange(0, 6)->Iterations(30);

// A click on a leaf category (its goods only; beside the indexed select of them), and on the root (every
// row again; beside the whole select), each from the other.
static void BM_CategoryClick(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    TspxxszForm form;
    openWindow(form);
    QTreeWidgetItem* leaf = nullptr;
    for (QTreeWidgetItemIterator it(form.TreeView1); *it && !leaf; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent()) leaf = *it;
    if (!leaf) {
        state.SkipWithError("no leaf category");
        return;
    }
    for (QTreeWidgetItem* p = leaf->parent(); p; p = p->parent())
        p->setExpanded(true);
    QTreeWidgetItem* root = form.TreeView1->root();
    auto click = [&](QTreeWidgetItem* node) {
        form.TreeView1->scrollToItem(node);
        clickAt(form.TreeView1->viewport(), form.TreeView1->visualItemRect(node).center());
        QApplication::processEvents();
    };
    const bool onLeaf = state.range(0) == 0;
    int rows = 0;
    const qint32 category = reference::CategoryTree::nodeData(leaf).id;
    bench::measureRatio(state, dm.mainADOC,
                        {onLeaf ? QStringLiteral("select * from [商品信息] where [类别编号] = :c order by [商品编号]")
                                : kGoodsSql,
                         onLeaf ? db::Params{{"c", category}} : db::Params{},
                         [&] {
                             click(onLeaf ? leaf : root);
                             rows = kelbDM().ADODS_spxx.recordCount();
                         },
                         [&] { click(onLeaf ? root : leaf); }});
    state.counters["rows"] = rows;
    closeWindow(form);
}
BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(30);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
