#include "plateforme/gui/Partage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

const Texte ErreurPartage::impossible{ u"Partage impossible.", u"The file could not be shared.", u"Faili haikuweza kushirikiwa." };
const Texte ErreurPartage::ecriture{ u"Écriture du fichier impossible.",
    u"The file could not be written.",
    u"Faili haikuweza kuandikwa." };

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

QCoro::Task<void> partagerFichier(Partage *partage, QByteArray octets, QString nom, QString mime)
{
    const QString dossier = partage->dossierTemporaire();
    if (dossier.isEmpty() || !QDir(dossier).exists()) {
        qWarning("Partage : dossier temporaire introuvable");
        throw ErreurPartage(ErreurPartage::ecriture);
    }
    // The name comes from the server: keep its last element only, never "." or "..".
    const QString fichier = QFileInfo(QString(nom).replace(u'\\', u'/')).fileName();
    if (fichier.isEmpty() || fichier == u"." || fichier == u"..") {
        qWarning("Partage : nom de fichier invalide");
        throw ErreurPartage(ErreurPartage::ecriture);
    }
    const QString chemin = QDir(dossier).filePath(fichier);
    QSaveFile sortie(chemin);
    sortie.setDirectWriteFallback(true);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit())
        throw ErreurPartage(ErreurPartage::ecriture);
    co_await partage->partager(chemin, mime, fichier);
}
