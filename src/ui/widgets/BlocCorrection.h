#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "l10n/L.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Traduisible.h"

#include <nlohmann/json.hpp>

class Bouton;
class Fournisseurs;
class Navigateur;
class QLabel;
class RangeeEmpilable;

// A sale or a purchase as the correction block weighs it.
struct PieceCorrigeable {
    QString id;
    QString statut;
    QString etat;
    std::optional<QString> auteur;
    QDateTime date;
};

// The block through which a sale or a purchase the server holds is corrected or cancelled online, for a few hours
// after it was made, by its author or a holder of the right that allows it: a line (the deadline, or "Disponible en
// ligne" offline) over an edit and a cancel button. Both actions are server calls followed by a synchronisation that
// brings the new version in; nothing is written locally. A second tap while an action runs does nothing. UI thread.
class BlocCorrection : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlocCorrection)

public:
    // What differs between a sale and a purchase.
    struct Regle {
        QString cleModifier; // object names of the two buttons
        QString cleAnnuler;
        QString droit; // the right that lets a user change what someone else made
        int heures; // how long after it was made
        Texte annuler; // the cancel button, also the confirmation's title
        Texte question; // the confirmation's text
        std::optional<Texte> pasDeConnexion; // the screen's own sentence for a lost connection, or the error's own
        const char *action; // names the cancellation in the log
    };

    ~BlocCorrection() override;

    // Whether the block shows anything for this piece now: validated, known to the server (sent or pulled), and
    // `peutCorriger` for the session's user.
    [[nodiscard]] bool visible(const PieceCorrigeable &piece) const;
    [[nodiscard]] bool occupe() const;
    // Shows what the piece, the rights and the connection allow now; the container calls it once it is under its
    // localisation scope.
    void reconstruire();

    // Asks for confirmation, then cancels on the server, then synchronises; a refusal is shown and nothing changes.
    QCoro::Task<> annuler();
    virtual QCoro::Task<> modifier() = 0;

protected:
    BlocCorrection(Fournisseurs &fournisseurs, Regle regle, QWidget *parent);

    void definirPiece(std::optional<PieceCorrigeable> piece);
    [[nodiscard]] const std::optional<PieceCorrigeable> &piece() const;
    // Holds the busy flag for one action (see ActionOccupee): while it is held, both buttons are inert.
    [[nodiscard]] ActionOccupee occuper();
    [[nodiscard]] Fournisseurs &fournisseurs() const;
    [[nodiscard]] Bouton *boutonModifier() const;

    virtual QCoro::Task<nlohmann::ordered_json> appelAnnulation(QString id) = 0;
    // Whether the edit button is offered.
    [[nodiscard]] virtual bool modificationOfferte() const;
    // Called once the server took the cancellation, before the synchronisation; true when the block's container
    // closed itself then, so that the message still goes to the screen under it.
    virtual bool apresAnnulation();
    // The synchronisation that brings the server's version, then the message on `navigateur` (when the block is
    // still there, or `fermee`); run by an action that holds the busy flag, so the buttons stay inert until then.
    QCoro::Task<> synchroniser(QPointer<Navigateur> navigateur, bool fermee = false);

    void retranslate(const L &l) override;

private:
    Fournisseurs &m_fournisseurs;
    const Regle m_regle;
    QLabel *const m_ligne;
    RangeeEmpilable *const m_boutons;
    Bouton *const m_modifier;
    Bouton *const m_annuler;
    std::optional<PieceCorrigeable> m_piece;
    bool m_occupe = false;
};
