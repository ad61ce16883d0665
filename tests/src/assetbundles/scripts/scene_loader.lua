-- Scenes of the demo bundles loaded and unloaded by path: two rooms side by side, then the battle scene in
-- place of both, then nothing; a path no bundle holds gives nil.
local function await(loader)
  assert(loader, "no loader")
  coroutine.yield(Wait.Until(function() return loader.isDone end))
  assert(not loader.failed and loader.progress == 1, loader.scenePath .. " failed")
end

local function loaded(...)
  local states = {}
  for _, path in ipairs({ ... }) do states[#states + 1] = tostring(SceneLoader.IsSceneLoaded(path)) end
  return table.concat(states, " ")
end

StartRoutine(function()
  local heard = {}
  local room1 = SceneLoader.LoadSceneAsync("scenes/room1.scene", true, function(ok) heard[#heard + 1] = ok end)
  assert(not room1.isDone and room1.sceneName == "room1")
  await(room1)
  assert(#heard == 1 and heard[1] == true, "the callback runs once, when the scene is open")
  assert(SceneObject.Find("Room1Root"), "room 1 is open")
  await(SceneLoader.LoadSceneAsync("scenes/room2.scene", true))
  print("scene loader: additive " .. loaded("scenes/room1.scene", "scenes/room2.scene"))

  await(SceneLoader.LoadSceneAsync("scenes/battle.scene", false))
  coroutine.yield()
  assert(SceneObject.Find("BattleRoot") and not SceneObject.Find("Room1Root"), "the battle scene replaced the rooms")
  print("scene loader: replacing " .. loaded("scenes/room1.scene", "scenes/room2.scene", "scenes/battle.scene"))

  local unloaded = SceneLoader.UnloadScene("scenes/battle.scene")
  local again = SceneLoader.UnloadScene("scenes/battle.scene")
  coroutine.yield()
  assert(not SceneObject.Find("BattleRoot"), "the battle scene's objects are gone")
  print("scene loader: unloaded " .. tostring(unloaded) .. ", again " .. tostring(again))
  print("scene loader: unknown " .. tostring(SceneLoader.LoadSceneAsync("scenes/none.scene", true)))
  Engine.Quit()
end)
