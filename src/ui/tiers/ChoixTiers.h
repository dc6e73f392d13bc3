#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "ui/tiers/ElementTiers.h"

class Bouton;
class CadreFeuille;
class ChampTexte;
class L;
class ModeleTiers;
class QListView;

// What the party chooser shows and how it creates a party. The caller builds the rows from its own table; the
// chooser reads and writes nothing.
struct ParametresChoixTiers {
    bool avecInitiales = true; // avatars: initials of the name, or `icone`
    std::optional<QString> choisi; // the party chosen so far
    QString detailAucun; // second line of the "none" row
    QList<ElementTiers> elements; // in the order shown
    // When given, each change of the search asks the caller for the parties that match the text (the empty text
    // included) and they replace `elements`: a list too long to hold whole is still searched whole. The chooser
    // keeps only the answer to the latest text; a failure is logged and leaves the list as it was.
    std::function<QCoro::Task<QList<ElementTiers>>(QString)> chercher;
    QString icone; // Material name
    QString iconeAucun; // Material name
    QString libelleAucun;
    // Creates a party from the sheet (the widget given is the sheet, to open a form over it): its id, or nothing
    // when the user gave up.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *)> surNouveau;
    QString titre;
    std::function<QString(int)> titreListe; // the heading for a count of rows shown

    // The texts and icons of the two uses; the caller adds the rows, the choice so far and the creation.
    static ParametresChoixTiers clients(const L &l);
    static ParametresChoixTiers fournisseurs(const L &l);
};

// The chooser's sheet: a search field with a "new" button over the list (the "none" row, a heading, the parties
// passing the search). A row closes it with the row's id ("" for "none"); a successful creation with the new id.
class FeuilleTiers final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuilleTiers)

public:
    using Resultat = QString;

    FeuilleTiers(const L &l, ParametresChoixTiers parametres, QWidget *parent = nullptr);
    ~FeuilleTiers() override;

    [[nodiscard]] CadreFeuille *cadre() const;
    [[nodiscard]] ChampTexte *recherche() const;
    [[nodiscard]] QListView *liste() const;
    [[nodiscard]] ModeleTiers *modele() const;
    [[nodiscard]] QSize sizeHint() const override;

private:
    void filtrer();
    void compter();
    QCoro::Task<> chercher(QString texte);
    void choisir(const QModelIndex &index);
    QCoro::Task<> nouveau();

    const ParametresChoixTiers m_parametres;
    ModeleTiers *const m_modele;
    ChampTexte *const m_recherche;
    Bouton *const m_nouveau;
    QListView *const m_liste;
    CadreFeuille *const m_cadre;
    quint64 m_recherches = 0; // searches asked of the caller; only the latest answer shows
};

// Opens the chooser over the navigator that shows `contexte`: the chosen id, "" for the "none" row, or nothing
// when the sheet was dismissed (close button, backdrop, Escape). UI thread.
QCoro::Task<std::optional<QString>> choisirTiers(QWidget *contexte, ParametresChoixTiers parametres);
