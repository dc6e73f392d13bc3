#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/ecrans/acces/IconesAcces.h"

class DecorationChamp;
class LibelleChamp;
class QLineEdit;

// A labelled text field of the welcome pages. The inner line edit carries the field's key as object name; the
// screen that builds the field owns its texts and reacts to its signals.
class ChampPresentation final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChampPresentation)

public:
    ChampPresentation(const QString &cle, IconesAcces::Nom icone, QWidget *parent = nullptr);
    ~ChampPresentation() override;

    [[nodiscard]] QLineEdit *editeur() const;
    [[nodiscard]] LibelleChamp *libelle() const;
    [[nodiscard]] DecorationChamp *decoration() const;

    // Every field of these pages is required.
    void definirLibelle(const QString &libelle);
    void definirExemple(const QString &exemple);
    void definirAide(const QString &aide);
    void definirErreur(const std::optional<QString> &erreur);
    void definirMasque(bool masque);
    void definirSuffixe(QWidget *suffixe);
    // Next (the focus moves on) or done (surValidation runs).
    void definirSuivant(bool suivant);
    void definirSurValidation(std::function<void(const QString &)> surValidation);

    [[nodiscard]] bool masque() const;

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void restyler();

    LibelleChamp *const m_libelle;
    QLineEdit *const m_editeur;
    DecorationChamp *const m_decoration;
    bool m_suivant = true;
    std::function<void(const QString &)> m_surValidation;
};
