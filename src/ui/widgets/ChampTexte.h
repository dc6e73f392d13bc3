#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class CadreChamp;
class LibelleChamp;
class QLineEdit;

// A text field: a label above (with " *" when required), a framed line edit with an optional Material icon and an
// optional trailing widget, a hint shown while it is empty, a help line and an error line below. The line edit
// carries the field's key as object name; the frame passes the focus to it. Return moves the focus to the next field
// or, on the last field of a form (definirSuivant(false)), runs the validation callback.
class ChampTexte final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChampTexte)

public:
    explicit ChampTexte(const QString &cle, const QString &icone = {}, QWidget *parent = nullptr);
    ~ChampTexte() override;

    [[nodiscard]] QLineEdit *editeur() const;
    [[nodiscard]] LibelleChamp *libelle() const;
    [[nodiscard]] CadreChamp *cadre() const;
    [[nodiscard]] QString texte() const;
    [[nodiscard]] std::optional<QString> erreur() const;
    [[nodiscard]] bool masque() const;

    void definirLibelle(const QString &libelle);
    // A required field shows " *" after its label.
    void definirObligatoire(bool obligatoire);
    [[nodiscard]] bool obligatoire() const;
    void definirExemple(const QString &exemple);
    void definirAide(const QString &aide);
    void definirErreur(const std::optional<QString> &erreur);
    void definirIcone(const QString &icone);
    void definirTexte(const QString &texte);
    // Hidden characters show as dots.
    void definirMasque(bool masque);
    void definirSuffixe(QWidget *suffixe);
    // Next (Return moves the focus on) or last (Return runs surValidation with the text).
    void definirSuivant(bool suivant);
    void definirSurValidation(std::function<void(const QString &)> surValidation);

Q_SIGNALS:
    void texteChange(const QString &texte);

protected:
    void changeEvent(QEvent *evenement) override;

private:
    void restyler();

    LibelleChamp *const m_libelle;
    QLineEdit *const m_editeur;
    CadreChamp *const m_cadre;
    bool m_suivant = true;
    bool m_obligatoire = false;
    std::function<void(const QString &)> m_surValidation;
};
