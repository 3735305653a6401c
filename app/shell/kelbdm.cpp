/*
 * Holds the database connection and the datasets that the windows share, reached through kelbDM().
 * setKelbDM() must have registered a module before the first kelbDM() call. openDatabase() reads
 * the installation's key, tightens file permissions, opens the connection, adds later indexes and
 * then fits the profit query to the indexes present; closeDatabase() undoes the open and can be
 * repeated.
 */
#include "app/shell/kelbdm.h"

#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "schema/compare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <stdexcept>
#include <sys/stat.h>

namespace kelb {

namespace {
// Not owned: setKelbDM() stores the pointer and the creator keeps the object.
TkelbDMForm* g_dm = nullptr;
const QString kCostIndex = QStringLiteral("ix_商品信息_商品编号_成本价");

// Takes from group and others what an older installation gave them.
void keepPrivate(const QString& path, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // 077 covers the group and other bits. A folder at 0755 has 055 of them set and goes to 0700;
    // a file at 0600 has none and is left alone. A path that does not exist is skipped, as stat
    // fails.
    if (::stat(name.constData(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(name.constData(), mode);
}
} // namespace

TkelbDMForm::TkelbDMForm() {
    // closeDatabase() and dataset() work from this list, so a dataset left out would stay open at
    // closing and could not be found by name.
    m_datasets = {&ADOQ_change,  &ADODS_list,    &ADOQ_findgzqx, &ADODS_gzqx,  &ADOQ_findsamery,
                  &ADODS_gzry,   &ADOQ_czqx,     &ADODS_listphkc, &ADOQ_spbhxx, &ADODS_ypgqcx,
                  &ADODS_spxx,   &ADODS_splx,    &ADODS_splxmaxid, &ADOQ_spsj,  &ADODS_ggxh,
                  &ADODS_dw,     &ADODS_fkfs,    &ADOQ_jhspjl,
                  &ADODS_kh,     &ADODS_ghs,     &ADODS_xzkh,    &ADODS_xzghs, &ADODS_ck,
                  &ADODS_ygxx,
                  &ADODS_ks,     &ADODS_ys,      &ADODS_ghxx,    &ADODS_sfxm,
                  &ADODS_sftj,   &ADOQ_sftjxx,   &ADOQ_kelbmxtj, &ADOQ_hjsfmxtj, &ADOQ_mzghtj,
                  &ADOQ_kelbqb,  &ADOQ_kelbtj,
                  &ADODS_tmpdj,  &ADODS_tmpxzdj, &ADODS_dshjhd,  &ADOQ_djmxdjh, &ADOQ_djmxdjh1,
                  &ADOQ_djmxdjh2, &ADOQ_djmxdjh3, &ADOQ_djhzdjh, &ADOQ_thd,   &ADOQ_spkcxx,
                  &ADOQ_phkcxx,  &ADOQ_phkcbhck,
                  &ADODS_spqdjj, &ADODS_splbjj,  &ADOQ_spqdjjck, &ADOQ_splbjjck, &ADODS_zjjh,
                  &ADOQ_yshjhd,  &ADOQ_jhdhz,    &ADOQ_jhdhzX,   &ADOQ_jhdhzmx, &ADOQ_jhdmx,
                  &ADODS_dshxsd, &ADOQ_xsspjl,   &ADODS_spqdsj,  &ADODS_splbsj, &ADOQ_spqdsjck,
                  &ADOQ_splbsjck,
                  &ADOQ_xsthd,   &ADOQ_yshxsd,   &ADOQ_xsdhz,    &ADOQ_xsdhzX,  &ADOQ_xsdhzmx,
                  &ADOQ_xsdmx};
    // Keeps switched rights in the client copy until updateBatch(), which the permission window
    // counts on.
    ADOQ_czqx.setBatchMode(true);
}

TkelbDMForm::~TkelbDMForm() {
    // Cleared just when this module is the registered one, so destroying another does not
    // unregister it.
    if (g_dm == this) g_dm = nullptr;
}

void TkelbDMForm::openDatabase() {
    closeDatabase();
    // Read before the files are touched: without a key this throws, and the database stays closed.
    const QString key = installationDatabaseKey();
    keepPrivate(paths::dataFolder(), 0700);
    keepPrivate(paths::databaseFile(), 0600);
    mainADOC.open(paths::databaseFile(), key);
    // An installation (or a restored backup) made before an index was declared gains it here, once. The
    // program works without it, only slower, so a failure (a full disk, a read-only file) does not stop
    // the open: the next open tries again.
    try {
        schema::addLaterIndexes(mainADOC);
    } catch (const db::DbError& e) {
        qWarning("kelb: the later indexes were not made: %s", qPrintable(e.message()));
    }
    // SQLite refuses a statement whose "indexed by" names a missing index. As adding the index may
    // have failed above, the query names it only when it is really there.
    const bool costIndex =
        mainADOC
            .scalar("select count(*) from sqlite_master where type='index' and name=:n", {{"n", kCostIndex}})
            .toInt() > 0;
    ADOQ_xsdmx.setSql(profitLinesSql(costIndex));
}

QString TkelbDMForm::profitLinesSql(bool costIndex) {
    // Profit is the line total less quantity times the goods item's present cost: 50.00 for 4
    // pieces at a cost of 10.50 gives 8.00. The inner join drops lines whose goods item no longer
    // exists, and both dates are included in the range.
    return QStringLiteral(
               "select h.[开单日期] as [销售日期],d.[单据号],h.[原始单号],d.[商品编号],d.[商品名称],"
               "d.[单价],d.[数量],d.[总金额],round(d.[总金额]-d.[数量]*g.[成本价],2) as [利润],"
               "d.[单位],d.[规格型号],d.[产品批号],d.[有效期至],h.[仓库名称] as [仓库],h.[经办人],"
               "h.[客户名称] from [单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号] join "
               "[商品信息] g%1 on g.[商品编号]=d.[商品编号] where h.[开单日期]>=:time1 and "
               "h.[开单日期]<=:time2 and h.[状态]='已审核' and h.[业务类型]='商品销售' "
               "order by h.[开单日期] desc,h.[单据号] desc,h.rowid desc,d.[编号]")
        .arg(costIndex ? QStringLiteral(" indexed by [%1]").arg(kCostIndex) : QString());
}

// The row returned is the shared ADOQ_spbhxx itself, so the next call replaces it; read what is
// needed first. An unknown code gives nullptr and leaves the dataset closed.
db::Dataset* TkelbDMForm::goodsRow(const QString& code) {
    ADOQ_spbhxx.close();
    ADOQ_spbhxx.setParam("spbh", code);
    ADOQ_spbhxx.open();
    if (!ADOQ_spbhxx.isEmpty()) return &ADOQ_spbhxx;
    ADOQ_spbhxx.close();
    return nullptr;
}

void TkelbDMForm::closeDatabase() {
    // The datasets are closed before the connection they read from.
    for (db::Dataset* ds : m_datasets) ds->close();
    mainADOC.close();
}

db::Dataset* TkelbDMForm::dataset(const QString& name) const {
    for (db::Dataset* ds : m_datasets)
        if (ds->name() == name) return ds;
    return nullptr;
}

TkelbDMForm& kelbDM() {
    if (!g_dm) throw std::logic_error("data module not created");
    return *g_dm;
}

void setKelbDM(TkelbDMForm* dm) { g_dm = dm; }

QString installationDatabaseKey() {
    const QString file = QDir::toNativeSeparators(paths::installationFile());
    const QString remedy = QStringLiteral("\n如果这是一个新的安装，请先用 kelb-newdb "
                                          "建立数据库；如果数据库是从别处搬来的，请把原来的安装设置文件"
                                          " kelb-install.conf 放回程序文件夹（data 文件夹所在的文件夹）。");
    // A missing settings file and one without a key are reported apart, both with the same advice,
    // so an empty key is not passed on to the open.
    if (!QFileInfo::exists(paths::installationFile()))
        throw db::DbError(QStringLiteral("找不到安装设置文件：%1").arg(file) + remedy);
    const QString key = InstallationSettings::load(paths::installationFile()).databaseKey;
    if (key.isEmpty())
        throw db::DbError(QStringLiteral("安装设置文件中没有数据库密码：%1").arg(file) + remedy);
    return key;
}

} // namespace kelb
