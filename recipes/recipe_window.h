// RecipeWindow: the document window that shows a recipe's text in a multi-line editor for reading
// and editing. It starts a new recipe, opens a stored one or a copy of a template, or loads a
// plain text file, and saves the text as a recipe: each save shows the details dialog ("DIDUV
// Recipe Details": name, method, category, gravities, volume, aging) and stores the record with
// its text through the recipe store. It also writes its text to a file, deletes its recipe,
// prints the recipe report, searches and replaces in the text and opens the brewing log of its
// recipe (the right mouse button or Open Log).
//
// State and invariants:
//  1. open_mode_ is 0 (a recipe: new while recipe_id_ is 0, else stored), 1 (a text file) or 3
//     (a copy of a template); 1 and 3 last until the first successful save, which sets 0.
//  2. recipe_id_ is the ID_RCP of the stored recipe shown, 0 until the recipe is first saved.
//  3. file_name_ is the caption: the trimmed recipe name after a load or a save, the path of an
//     opened text file, empty (shown as "(Untitled)") for a new recipe.
//  4. The editor's modified flag is cleared by loading, by Save and by Save to File and set by
//     any edit; the close check asks only while it is set.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "recipes/find_replace.h"
#include "recipes/recipe_proposal.h"
#include "shell/services.h"

namespace diduv {

class ClipboardEdit;
class StatusDialog;

class RecipeWindow : public QWidget, public ChildWindow {
 public:
  enum OpenMode : int { kOpenRecipe = 0, kOpenTextFile = 1, kOpenTemplate = 3 };

  // The window for a child request: open_mode 0 with recipe_id 0 a new recipe, with another ID
  // that stored recipe (an ID no longer in the table gives an empty window for a new recipe);
  // 3 a new recipe with the text and details of the template recipe_id; 1 asks for a text file
  // first. Null when no file ends up in the window (the user cancelled, the file could not be
  // read, or it was larger than 20000 bytes and went to the external editor).
  static RecipeWindow* Open(ShellServices& shell, int open_mode, int32_t recipe_id);
  ~RecipeWindow() override;

  // ChildWindow.
  void ActivationChanged(bool active) override;
  bool CanClose() override;
  // The stored recipe this window shows (0 until it is saved): Open Log starts from it.
  int32_t RecipeNumber() const override { return recipe_id_; }

  // The commands. save() is true when the recipe was stored.
  bool save();
  void saveToFile();
  void deleteRecipe();
  void print();
  void find();
  void replace();
  void findNext();

  ClipboardEdit* editor() const { return editor_; }
  int32_t recipeId() const { return recipe_id_; }
  int openMode() const { return open_mode_; }
  const QString& fileName() const { return file_name_; }
  const RecipeDetails& details() const { return details_; }
  // The caption without the modified mark.
  QString caption() const;

  // Room for 72 columns and 22 lines of the fixed-pitch font.
  QSize sizeHint() const override;

 private:
  RecipeWindow(ShellServices& shell, int open_mode, int32_t recipe_id);

  void loadRecipe();
  bool openFile();
  void updateCaption();
  // The editor's lines as code page 437 bytes.
  std::vector<std::string> lines() const;
  // Shows the text as the recipe store keeps it when the editor shows it otherwise.
  void showStoredText(const std::vector<std::string>& stored);
  void closeWindow();
  bool minimised() const;

  ShellServices& shell_;
  ClipboardEdit* editor_ = nullptr;
  QString file_name_;
  bool new_file_ = true;
  int open_mode_ = kOpenRecipe;
  int32_t recipe_id_ = 0;
  RecipeDetails details_;
  SearchRequest last_search_;
  bool searched_ = false;
  QPointer<StatusDialog> print_status_;
};

}  // namespace diduv
