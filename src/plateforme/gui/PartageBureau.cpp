#include "plateforme/gui/PartageBureau.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

PartageBureau::PartageBureau(QObject *parent)
    : Partage(parent)
{
}

PartageBureau::~PartageBureau() = default;

QCoro::Task<void> PartageBureau::partager(QString chemin, QString, QString)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)))
        throw std::runtime_error("Partage impossible.");
    co_return;
}
