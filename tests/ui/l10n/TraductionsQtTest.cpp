#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "ImpressionQt.h"
#include "l10n/PorteeL.h"

namespace
{

struct TextesQt {
    QString annuler;
    QString defaire;
};

// What Qt writes itself: a dialog's standard Cancel button and the first entry of a field's context menu.
TextesQt textesDeQt()
{
    const QDialogButtonBox boutons(QDialogButtonBox::Cancel);
    QLineEdit champ;
    const std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    return { boutons.button(QDialogButtonBox::Cancel)->text(), menu->actions().value(0)->text().section(u'\t', 0, 0) };
}

// Qt's own texts follow the screen's language, from the start and on each change: French on a French screen,
// English on an English one; Swahili, which Qt does not speak, shows them in English.
TEST(TraductionsQt, LesTextesDeQtSuiventLaLangueDeLEcran)
{
    QWidget racine;
    auto *portee = new PorteeL(&racine);
    EXPECT_EQ(textesDeQt().annuler, QStringLiteral("Annuler"));
    for (const auto &[langue, annuler, defaire] : { std::tuple{ "en", "Cancel", "&Undo" },
             std::tuple{ "fr", "Annuler", "&Annuler" },
             std::tuple{ "sw", "Cancel", "&Undo" },
             std::tuple{ "fr", "Annuler", "&Annuler" } }) {
        portee->definirLangue(QString::fromLatin1(langue));
        const TextesQt textes = textesDeQt();
        EXPECT_EQ(textes.annuler, QString::fromLatin1(annuler)) << langue;
        EXPECT_EQ(textes.defaire, QString::fromLatin1(defaire)) << langue;
    }
}

}
