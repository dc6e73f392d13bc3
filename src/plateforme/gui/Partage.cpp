/*
 * Puts content into a file of the temporary folder, then passes its path to the share sheet. Both
 * partagerFichier() forms resolve the path with _chemin(), write through QSaveFile and call
 * partager() only after commit() succeeds, so the sheet is given a finished file. The Partage
 * object is held by raw pointer across the awaits and must outlive them.
 */
#include "plateforme/gui/Partage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

const Texte ErreurPartage::impossible{
    u"Partage impossible.", u"The file could not be shared.", u"Faili haikuweza kushirikiwa."
};
const Texte ErreurPartage::ecriture{
    u"Écriture du fichier impossible.", u"The file could not be written.", u"Faili haikuweza kuandikwa."
};

ErreurPartage::ErreurPartage(const Texte &texte)
    : std::runtime_error(LFr().t(texte).toStdString())
    , m_texte(texte)
{
}

const Texte &ErreurPartage::texte() const
{
    return m_texte;
}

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
    if (dossier.isEmpty() || !QDir(dossier).exists()) {
        qWarning("Partage : dossier temporaire introuvable");
        throw ErreurPartage(ErreurPartage::ecriture);
    }
    // Backslashes are turned first so that they also separate elements: "..\a/recu.pdf" gives
    // "recu.pdf", while "dossier/" gives an empty name, refused below.
    const QString fichier = QFileInfo(QString(nom).replace(u'\\', u'/')).fileName();
    if (fichier.isEmpty() || fichier == u"." || fichier == u"..") {
        qWarning("Partage : nom de fichier invalide");
        throw ErreurPartage(ErreurPartage::ecriture);
    }
    return QDir(dossier).filePath(fichier);
}

}

QCoro::Task<void> partagerFichier(Partage *partage, QByteArray octets, QString nom, QString mime)
{
    const QString chemin = _chemin(*partage, nom);
    QSaveFile sortie(chemin);
    // When no temporary file can be created beside the target, the target is written directly
    // instead of failing the share.
    sortie.setDirectWriteFallback(true);
    // A short write counts as a failure too; without commit(), the destructor discards the
    // temporary file.
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit())
        throw ErreurPartage(ErreurPartage::ecriture);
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
            throw ErreurPartage(ErreurPartage::ecriture);
        QCoro::Task<void> ecriture = ecrire(&sortie);
        co_await std::move(ecriture);
        // Late write errors surface here, so the result must be checked before sharing.
        if (!sortie.commit())
            throw ErreurPartage(ErreurPartage::ecriture);
    }
    QCoro::Task<void> feuille = partage->partager(chemin, mime, QFileInfo(chemin).fileName());
    co_await std::move(feuille);
}
