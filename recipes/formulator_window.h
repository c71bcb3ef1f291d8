// FormulatorWindow: the recipe formulator, a document window built from its form "Recipe
// Formulator". The brewer picks a style, a batch volume and an efficiency, picks malts and sugars
// from the malt table and hops from the reference hops, changes quantities and boil times, and
// sees the total malt, original gravity, color and bitterness recalculated at once. Save sets the
// figures beside the style's ranges first and stores the recipe as a formulated recipe (type
// "F") whose memo holds both lists and the notes; the window stays open. It also saves to a text
// file, prints the recipe report, deletes the stored recipe and opens the recipe's log.
//
// The window is thin: its lists, figures and notes live in a Formulation (brewing/
// formulation_model.h), every change is one call of the model, and its table work goes through
// database/formulation_store.h.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/formulation_store.h"
#include "database/recipe_store.h"
#include "shell/dialog_window.h"

namespace Ui {
class FormulatorWindow;
}

namespace diduv {

class DatabaseSession;
class StatusDialog;

// The formulator's list of styles: the list line of every style of the style table.
std::vector<std::string> FormulatorStyleLines();

// A stored formulated recipe as its formulator window shows it right after opening it: the stored
// style, unit and method taken as the first entry of the window's lists they begin (as stored
// when none does), the number fields in their normal form, the figures recalculated from the
// malt table and the IBU preferences of session's settings. What the command line prints for a
// formulated recipe.
Formulation OpenedFormulation(const RecipeData& recipe, const DatabaseSession& session);

class FormulatorWindow : public tDialogWindow {
 public:
  // A new formulation for recipe_id 0; otherwise the stored formulated recipe with that ID.
  FormulatorWindow(ShellServices& shell, int32_t recipe_id, QWidget* parent = nullptr);
  ~FormulatorWindow() override;

  // The window for a child request: null when recipe_id names no stored recipe.
  static FormulatorWindow* Open(ShellServices& shell, int32_t recipe_id);

  int32_t recipeId() const { return model_.recipe_id; }
  // The formulation as the window shows it now (its fields read).
  Formulation formulation() const;

  // Closing other than with the Close button asks the volume and efficiency fields first.
  bool CanClose() override;
  // The stored formulation this window shows (0 until it is saved): Open Log starts from it.
  int32_t RecipeNumber() const override { return model_.recipe_id; }
  // Other methods for the figures: the malts and hops are recalculated by them.
  void FigureMethodsChanged() override { recalculateMalts(); }

 protected:
  void windowActivated(bool active) override;
  // Save stores the formulation; Close closes without asking the fields.
  void okPressed() override;
  void cancelPressed() override;

 private:
  void setUpControls();
  void showNew();
  void showStored(const Formulation& stored);
  void setCaption();
  void showMalts();
  void showHops();
  void showFigures();
  void recalculateMalts();
  void recalculateHops();

  void pickMalts();
  void pickHops();
  // What Pick Malts and Pick Hops say when their list is empty, and the maintenance they offer.
  struct EmptyPick {
    const char* what;         // "hops"
    const char* caption;      // "Pick Hops"
    const char* maintenance;  // "Hop Maintenance", the Options menu's item
    int command;              // its command
  };
  // The lines to pick from (lines_of) in *lines; when there are none, says so and offers to open
  // the maintenance that adds them, then takes what it added. False when there is nothing to
  // pick.
  bool linesToPick(const EmptyPick& empty,
                   const std::function<std::vector<std::string>()>& lines_of,
                   std::vector<std::string>* lines);
  void unpick(Ingredient kind);
  void step(Ingredient kind, double step);
  void editMalt();
  void editHop();
  void editNotes();

  void save();
  void closeWithoutSaving();
  void deleteRecipe();
  void saveToFile();
  void print();

  ShellServices& shell_;
  std::unique_ptr<Ui::FormulatorWindow> ui_;
  // The lists, figures, notes and recipe ID; the fields' texts are read when needed.
  Formulation model_;
  bool close_unchecked_ = false;
  QPointer<StatusDialog> print_status_;
};

}  // namespace diduv
