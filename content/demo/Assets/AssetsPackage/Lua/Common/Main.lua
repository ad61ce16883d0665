-- Runs first in every script environment: the per-frame hooks the host calls.
FrameCount = 0

function Update(deltaTime, unscaledDeltaTime)
    FrameCount = FrameCount + 1
end

function LateUpdate()
end

function FixedUpdate(fixedDeltaTime)
end

print("Common.Main loaded")
