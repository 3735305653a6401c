// Laying out and drawing a list report of 1,000 rows (the layout must stay under 300 ms).
#include "bench/benchdb.h"
#include "platform/db/dataset.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelb::report;

namespace {

// Owns all that the layout reads: the report points at the dataset, the dataset runs on the
// connection, and the database file lies in the temporary directory. Members are destroyed in
// reverse order, so each goes before what it depends on; keep this order.
struct ListData {
    QTemporaryDir dir;
    kelb::db::Connection conn;
    std::unique_ptr<kelb::db::Dataset> ds;
    Report report;

    explicit ListData(int rows) {
        conn.create(dir.filePath("b.vqd"), "k");
        conn.exec("create table lines (id integer primary key, code text, name text, qty real, amount real)");
        // One transaction around the inserts, as each would otherwise commit on its own.
        // Quantities run from 0.5 to 6.5, and row 999 gets the amount 1008.99.
        conn.transaction([&] {
            for (int i = 0; i < rows; ++i)
                conn.exec("insert into lines (code, name, qty, amount) values (:c, :n, :q, :a)",
                          {{"c", QStringLiteral("SP%1").arg(i)},
                           {"n", QStringLiteral("药品名称%1").arg(i)},
                           {"q", i % 7 + 0.5},
                           {"a", i * 1.01}});
        });
        ds = std::make_unique<kelb::db::Dataset>(conn, "lines", "select * from lines order by id");
        ds->open();

        report.dataset = ds.get();
        report.title.height = 20;
        report.title.add(Element::label("title", {0, 0, 190, 10}, QStringLiteral("商品清单")));
        report.columnHeader.height = fromPixels(25);
        report.detail.height = fromPixels(25);
        const char* columns[] = {"code", "name", "qty", "amount"};
        for (int c = 0; c < 4; ++c) {
            report.columnHeader.add(
                Element::label({}, {c * 40.0, 0, 40, fromPixels(25)}, columns[c]).framed());
            // The columns stand at x = 0, 40, 80 and 120; from c = 2 on (qty and amount) two
            // decimals are printed.
            report.detail.add(Element::field({}, {c * 40.0, 0, 40, fromPixels(25)}, columns[c],
                                             Format::fixed(c >= 2 ? 2 : 0))
                                  .framed());
        }
        report.summary.height = fromPixels(25);
        report.summary.add(Element::count("count", {0, 0, 80, 6}).withText(QStringLiteral("记录数：%1")));
        // At x = 120 it stands under the amount column; for 1,000 rows the sum is 1.01 * 499500 =
        // 504495.00.
        report.summary.add(Element::sum("sum", {120, 0, 40, 6}, "amount", Format::fixed(2)));
        report.pageFooter.height = 8;
        report.pageFooter.add(Element::pageNumber("page", {0, 0, 40, 6}));
        report.pageFooter.add(Element::pageCount("pages", {40, 0, 40, 6}));
    }
};

// Built on the first call and kept to the end of the process; both benchmarks share it.
ListData& data() {
    static ListData d(1000);
    return d;
}

void BM_LayoutThousandRows(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutReport(data().report));
}
BENCHMARK(BM_LayoutThousandRows)->Unit(benchmark::kMillisecond);

void BM_RenderOnePage(benchmark::State& state) {
    // Laid out once before the loop, so only the drawing is timed. 96 / 25.4 is about 3.78, the
    // pixels in a millimetre at 96 dpi.
    const LaidOutReport out = layoutReport(data().report);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPageImage(out, 1, 96 / 25.4));
}
BENCHMARK(BM_RenderOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the application object is created, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // even where QT_QPA_PLATFORM names another platform
    return kelb::bench::runBenchmarks(argc, argv, kelb::bench::App::Widgets);
}
