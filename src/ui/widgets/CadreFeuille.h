#pragma once

#include <QWidget>

#include "ui/widgets/Traduisible.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The frame of a bottom sheet's content: a grab handle, a title row with a close button ("fermer", which dismisses the
// sheet with no result), the content in a scroll area, and an optional footer that stays visible (a button row).
class CadreFeuille final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadreFeuille)

public:
    CadreFeuille(const QString &titre, QWidget *contenu, QWidget *parent = nullptr);
    ~CadreFeuille() override;

    void definirTitre(const QString &titre);
    // A line under the title; hidden while empty.
    void definirSousTitre(const QString &sousTitre);
    // A control of the title row, placed before the close button (owned by the frame).
    void ajouterAction(QWidget *action);
    // The footer, owned by the frame; replaces any earlier one.
    void definirPied(QWidget *pied);
    [[nodiscard]] QLabel *titre() const;
    [[nodiscard]] QLabel *sousTitre() const;
    [[nodiscard]] QWidget *contenu() const;
    [[nodiscard]] QWidget *pied() const;
    // The close button; named "Fermer" (tooltip and accessible name) unless the sheet gives it its own text with
    // libellerBoutonIcone.
    [[nodiscard]] QToolButton *fermer() const;

protected:
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;
    void paintEvent(QPaintEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void restyler();
    void nommerFermer();

    QLabel *const m_titre;
    QLabel *const m_sousTitre;
    QToolButton *const m_fermer;
    QScrollArea *const m_defilement;
    QWidget *const m_contenu;
    QVBoxLayout *const m_colonne;
    QHBoxLayout *m_entete = nullptr;
    QWidget *m_pied = nullptr;
    QString m_nomFermerParDefaut;
};
