#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "l10n/L.h"

// A file that could not be shared: not written, or not taken by the system. what() is the French sentence, for the
// log; texte() the sentence in the three languages, for the user.
class ErreurPartage final : public std::runtime_error
{
public:
    explicit ErreurPartage(const Texte &texte);
    [[nodiscard]] const Texte &texte() const;

    // The system would not take the file.
    static const Texte impossible;
    // The file could not be written (one of that name still open elsewhere, a full disk).
    static const Texte ecriture;

private:
    Texte m_texte;
};

// The system's share sheet for one file. UI thread.
class Partage : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Partage)

public:
    explicit Partage(QObject *parent = nullptr);
    ~Partage() override;

    // Completes once the sheet has taken the file; throws ErreurPartage when it cannot be opened.
    virtual QCoro::Task<void> partager(QString chemin, QString mime, QString sujet) = 0;

    // Where shared files are written; the system's temporary folder unless a test says otherwise.
    [[nodiscard]] virtual QString dossierTemporaire() const;
};

// Writes the bytes, flushed, to `nom` in the temporary folder (replacing a file of that name) and hands that file to
// the share sheet. Only the last path element of `nom` is used, so a name cannot write outside that folder.
// Throws ErreurPartage when the folder, the file or the sheet fails.
QCoro::Task<void> partagerFichier(Partage *partage, QByteArray octets, QString nom, QString mime);

// The same for content that comes as it is made (a download): `ecrire` writes it into the open file, which replaces
// one of that name only once `ecrire` has completed; when `ecrire` fails, nothing is left and its error passes on.
using EcritureFichier = std::function<QCoro::Task<void>(QIODevice *sortie)>;
QCoro::Task<void> partagerFichier(Partage *partage, EcritureFichier ecrire, QString nom, QString mime);
