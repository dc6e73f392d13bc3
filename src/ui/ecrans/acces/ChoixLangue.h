#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QWidget>

#include "ui/widgets/Traduisible.h"

class Fournisseurs;
class QPainter;

// The language chooser of the welcome pages: French, English and Swahili with their flags, in one row that scales
// down as a whole when the band is too narrow. A choice stores the language in the user map on this device and
// raises the refresh counter, so the root view re-labels the whole application.
class ChoixLangue final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixLangue)

public:
    struct Langue {
        const char *code;
        const char *libelle;
    };
    static const QList<Langue> &langues();

    ChoixLangue(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~ChoixLangue() override;

    // The text colour of the band it stands on.
    void definirCouleur(const QColor &couleur);
    [[nodiscard]] QColor couleur() const;
    // The language of the current localisation scope ("fr" outside one).
    [[nodiscard]] QString langueCourante() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] qreal echelle() const;

    // Paints a flag on the 24 by 16 grid; nothing for an unknown code.
    static void peindreDrapeau(QPainter &p, const QString &langue);

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;
    void showEvent(QShowEvent *evenement) override;

private:
    class Choix;
    QCoro::Task<> choisir(QString code);
    void disposer();

    Fournisseurs &m_fournisseurs;
    QList<Choix *> m_choix;
    QColor m_couleur = Qt::white;
    qreal m_echelle = 1.0;
};
