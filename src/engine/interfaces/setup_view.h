// What the engine needs of the text-mode setup view. Setup runs graphically and nothing starts that view, so
// Links.setupView is normally null; the view sets it for as long as it exists.
#pragma once

class SetupView {
 public:
  // Destroys the view, which clears Links.setupView.
  virtual void Destroy() = 0;
  // Makes the view's loop end without freeing what an outer run still uses.
  virtual void StopRunning() = 0;

 protected:
  ~SetupView() = default;
};
