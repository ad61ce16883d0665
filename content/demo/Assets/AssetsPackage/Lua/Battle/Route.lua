-- The master's scripted joystick: the legs he walks in each room (frames held, stick x, stick y; +y is north
-- on the screen), played round and round while the room's monsters live; then the way to the door.
local Route = {}

Route.Room1 = { { 60, 0, 1 }, { 50, 1, 0 }, { 40, 0, 1 }, { 90, -1, 0 }, { 40, 0, -1 }, { 45, 1, 0 }, { 45, 0, -1 } }
Route.Room2 = { { 40, 1, 1 }, { 60, 0, 1 }, { 70, -1, 0 }, { 60, 0, -1 }, { 40, 1, -0.5 }, { 30, 1, 0.5 } }

local rounds = {}             -- the frames of each legs table, made once (PlayScript copies what it is given)
local towards = {}            -- Towards' frames, refilled by every call

-- The frames of one round of legs.
function Route.Frames(legs)
    if rounds[legs] then return rounds[legs] end
    local frames = {}
    for _, leg in ipairs(legs) do
        local direction = Vector2(leg[2], leg[3])
        for _ = 1, leg[1] do frames[#frames + 1] = { direction = direction, magnitude = 1 } end
    end
    rounds[legs] = frames
    return frames
end

-- A short stretch of stick straight at a point (for walking to the door); valid until the next call.
function Route.Towards(from, to, count)
    local dx, dz = to.x - from.x, to.z - from.z
    local length = math.sqrt(dx * dx + dz * dz)
    local frames = towards
    if length < 0.05 then count = 0 end
    for i = #frames, count + 1, -1 do frames[i] = nil end
    for i = 1, count do
        local frame = frames[i]
        if not frame then
            frame = { direction = Vector2(), magnitude = 1 }
            frames[i] = frame
        end
        frame.direction.x, frame.direction.y = dx / length, dz / length
    end
    return frames
end

return Route
