/*
 * Opens the file with its associated desktop application; MIME type and subject go unused, and a
 * refusal becomes ErreurPartage::impossible.
 */
#include "plateforme/gui/PartageBureau.h"

#include <QDesktopServices>
#include <QUrl>

PartageBureau::PartageBureau(QObject *parent)
    : Partage(parent)
{
}

PartageBureau::~PartageBureau() = default;

QCoro::Task<void> PartageBureau::partager(QString chemin, QString, QString)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)))
        throw ErreurPartage(ErreurPartage::impossible);
    co_return;
}
