#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "ui/widgets/Traduisible.h"

class Bouton;
class ChampTexte;

// The colour picker of the company profile, shown as a bottom sheet: sixteen palette swatches (a tap answers that
// colour) and a hex code field whose "Enregistrer" answers the trimmed code once it reads "#" and six hexadecimal
// digits. UI thread.
class ChoixCouleur final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixCouleur)

public:
    using Resultat = QString;

    explicit ChoixCouleur(const QString &couleur, QWidget *parent = nullptr);
    ~ChoixCouleur() override;

    // A round swatch of a valid colour with a thin outline; `stylo` adds a pen in the colour that reads on it.
    static QPixmap pastille(const QString &couleur, int diametre, qreal ratio, bool stylo);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;
    void repondre(const QString &couleur);

    ChampTexte *const m_code;
    Bouton *const m_enregistrer;
};
