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

QCoro::Task<void> partagerFichier(Partage *partage, QByteArray octets, QString nom, QString mime)
{
    const QString dossier = partage->dossierTemporaire();
    if (dossier.isEmpty() || !QDir(dossier).exists())
        throw std::runtime_error("Dossier temporaire introuvable.");
    // The name comes from the server: keep its last element only, never "." or "..".
    const QString fichier = QFileInfo(QString(nom).replace(u'\\', u'/')).fileName();
    if (fichier.isEmpty() || fichier == u"." || fichier == u"..")
        throw std::runtime_error("Nom de fichier invalide.");
    const QString chemin = QDir(dossier).filePath(fichier);
    QSaveFile sortie(chemin);
    sortie.setDirectWriteFallback(true);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit())
        throw std::runtime_error("Écriture du fichier impossible.");
    co_await partage->partager(chemin, mime, fichier);
}
