-- Runs first in every script environment: the per-frame hooks the host calls.
FrameCount = 0

function Update(deltaTime, unscaledDeltaTime)
    FrameCount = FrameCount + 1
    if GameMain and GameMain.Update then GameMain.Update(deltaTime) end
end

function LateUpdate()
end

function FixedUpdate(fixedDeltaTime)
end

print("Common.Main loaded")
