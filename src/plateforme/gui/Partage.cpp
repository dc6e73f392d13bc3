#include "plateforme/gui/Partage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

Partage::Partage(QObject *parent)
    : QObject(parent)
{
}

Partage::~Partage() = default;

QString Partage::dossierTemporaire() const
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

namespace
{

// Where a shared file of that name goes. The name comes from the server: its last element only, never "." or "..".
QString _chemin(const Partage &partage, const QString &nom)
{
    const QString dossier = partage.dossierTemporaire();
    if (dossier.isEmpty() || !QDir(dossier).exists())
        throw std::runtime_error("Dossier temporaire introuvable.");
    const QString fichier = QFileInfo(QString(nom).replace(u'\\', u'/')).fileName();
    if (fichier.isEmpty() || fichier == u"." || fichier == u"..")
        throw std::runtime_error("Nom de fichier invalide.");
    return QDir(dossier).filePath(fichier);
}

}

QCoro::Task<void> partagerFichier(Partage *partage, QByteArray octets, QString nom, QString mime)
{
    const QString chemin = _chemin(*partage, nom);
    QSaveFile sortie(chemin);
    sortie.setDirectWriteFallback(true);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit())
        throw std::runtime_error("Écriture du fichier impossible.");
    QCoro::Task<void> feuille = partage->partager(chemin, mime, QFileInfo(chemin).fileName());
    co_await std::move(feuille);
}

QCoro::Task<void> partagerFichier(Partage *partage, EcritureFichier ecrire, QString nom, QString mime)
{
    const QString chemin = _chemin(*partage, nom);
    {
        // Written beside its final place and renamed once complete: an interrupted download leaves nothing.
        QSaveFile sortie(chemin);
        sortie.setDirectWriteFallback(true);
        if (!sortie.open(QIODevice::WriteOnly))
            throw std::runtime_error("Écriture du fichier impossible.");
        QCoro::Task<void> ecriture = ecrire(&sortie);
        co_await std::move(ecriture);
        if (!sortie.commit())
            throw std::runtime_error("Écriture du fichier impossible.");
    }
    QCoro::Task<void> feuille = partage->partager(chemin, mime, QFileInfo(chemin).fileName());
    co_await std::move(feuille);
}
