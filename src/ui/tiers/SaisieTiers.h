#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include <QCoro/QCoroTask>

class Bouton;
class CadreFeuille;
class ChampTexte;
class L;

// A new party as typed in the quick form: the trimmed name (never empty) and the trimmed phone, absent when empty.
struct TiersSaisi {
    QString nom;
    std::optional<QString> telephone;

    bool operator==(const TiersSaisi &) const = default;
};

// What the quick form shows; the field keys differ per use so each screen's tests find their own.
struct ParametresSaisieTiers {
    QString cleNom;
    QString cleTelephone;
    QString icone; // Material name
    QString libelleNom;
    QString sousTitre;
    QString titre;

    static ParametresSaisieTiers client(const L &l);
    static ParametresSaisieTiers fournisseur(const L &l);
};

// The quick form of a new party: a required name and an optional phone. "Enregistrer" closes it only with a name
// that is not blank; "Annuler" and any dismissal give nothing.
class FormulaireTiers final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormulaireTiers)

public:
    using Resultat = TiersSaisi;

    FormulaireTiers(const L &l, const ParametresSaisieTiers &parametres, QWidget *parent = nullptr);
    ~FormulaireTiers() override;

    [[nodiscard]] ChampTexte *nom() const;
    [[nodiscard]] ChampTexte *telephone() const;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void enregistrer();

    ChampTexte *const m_nom;
    ChampTexte *const m_telephone;
    Bouton *const m_annuler;
    Bouton *const m_enregistrer;
    CadreFeuille *const m_cadre;
};

// Opens the quick form over the navigator that shows `contexte`: the typed party, or nothing. UI thread.
QCoro::Task<std::optional<TiersSaisi>> saisirTiers(QWidget *contexte, ParametresSaisieTiers parametres);
