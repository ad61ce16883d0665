#pragma once

namespace eng {

// Makes "Animator" available to templates and to AddComponent by name, with the fields "controller" (an
// AnimatorController written in place, see AnimatorController.h) and "speed". Calling it again changes nothing.
void RegisterAnimationComponents();

}  // namespace eng
