#include "app/shell/kelbdm.h"

#include "platform/core/installation.h"
#include "platform/core/paths.h"

#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

namespace kelb {

namespace {
TkelbDMForm* g_dm = nullptr;

// Takes from group and others what an older installation gave them.
void keepPrivate(const QString& path, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(name.constData(), mode);
}
} // namespace

TkelbDMForm::TkelbDMForm() {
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
    ADOQ_czqx.setBatchMode(true);
}

TkelbDMForm::~TkelbDMForm() {
    if (g_dm == this) g_dm = nullptr;
}

void TkelbDMForm::openDatabase() {
    closeDatabase();
    const InstallationSettings settings = InstallationSettings::load(paths::installationFile());
    if (settings.databaseKey.isEmpty())
        throw db::DbError(QStringLiteral("找不到数据库密码设置：%1").arg(paths::installationFile()));
    keepPrivate(paths::dataFolder(), 0700);
    keepPrivate(paths::databaseFile(), 0600);
    mainADOC.open(paths::databaseFile(), settings.databaseKey);
}

void TkelbDMForm::closeDatabase() {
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

} // namespace kelb
