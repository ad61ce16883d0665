-- Sweeps a sphere through three walls into hit buffers: a buffer of two entries takes the two nearest
-- hits, nearest first; an empty table holds a pooled buffer's worth and takes all three.
local wallZ = { 9, 3, 6 }  -- made out of order: the sweep sorts by distance, not by creation
for _, z in ipairs(wallZ) do
  local wall = SceneObject.New("wall " .. z)
  wall.layer = Layer.TileWall
  wall.transform.position = Vector3(0, 0.5, z)
  wall:AddComponent("BoxCollider").size = Vector3(4, 2, 1)
end

local origin, radius, mask = Vector3(0, 0.5, 0), 0.25, 1 << Layer.TileWall
-- The sphere's surface meets a wall's front face (z - 0.5) after z - 0.75.
local function checkHit(hit, z)
  assert(hit.sceneObject.name == "wall " .. z, "expected wall " .. z .. ", got " .. hit.sceneObject.name)
  assert(math.abs(hit.distance - (z - 0.75)) < 1e-3, "distance to wall " .. z .. ": " .. hit.distance)
end

local two = { false, false }
local count = RaycastTool.CheckSphereHitAll(origin, Vector3.forward, radius, 20, two, mask)
assert(count == 2, "a 2-entry buffer took " .. count .. " hits")
checkHit(two[1], 3)
checkHit(two[2], 6)
assert(#two == 2, "the buffer grew to " .. #two)

local empty = {}
count = RaycastTool.CheckSphereHitAll(origin, Vector3.forward, radius, 20, empty, mask)
assert(count == 3, "an empty buffer took " .. count .. " hits")
checkHit(empty[1], 3)
checkHit(empty[2], 6)
checkHit(empty[3], 9)
print("sphere sweep: 2 hits into 2 entries, 3 into an empty table")
Engine.Quit()
