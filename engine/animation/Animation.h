#pragma once
// The animation service in one include, for game code.

#include "engine/animation/AnimatedFields.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationService.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
