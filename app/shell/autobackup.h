#pragma once
// The automatic backup made when the program exits.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kelb {

// kelb + yymmdd + .vqb
QString autoBackupName(const QDate& day);

// The day a copy counts as made: the date of its creation time in UTC, or of its modification time where the
// file system keeps no creation time.
QDate backupCopyDate(const QDateTime& created, const QDateTime& modified);

struct AutoBackupOutcome {
    QString copy;        // the copy written; empty when the copy failed
    QString error;       // why it failed (already shown to the operator)
    QStringList removed; // old copies deleted
};

// Closes the connection, copies the database file into the automatic backup folder of the installation
// settings as autoBackupName(today) (replacing that day's copy; the old copy stays until the new one is
// complete), then deletes every other .vqb file of the folder made more than 30 days before today. A failed
// copy is reported to the operator and deletes nothing.
AutoBackupOutcome AutoBackup();

} // namespace kelb
